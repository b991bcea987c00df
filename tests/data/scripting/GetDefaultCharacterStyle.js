
function Kelderan_Quillmate_GetDefaultCharacterStyle(in_Document)
{
  
  var result = null;
  
  do
  {
    
    if (! %CheckIsValid%("GetDefaultCharacterStyle", in_Document, "Document"))
      break;
    
    var characterStyles = in_Document.characterStyles;
    if (! %CheckIsValid%("GetDefaultCharacterStyle", characterStyles, "Character Styles"))
      break;
    
    var defaultCharacterStyle = characterStyles.item(0);
    if (! %CheckIsValid%("GetDefaultCharacterStyle", defaultCharacterStyle, "Default Character Style"))
      break;
    
    result = defaultCharacterStyle
  }
  while (false);
  
  return result
}