
function Kelderan_Quillmate_GetDefaultParagraphStyle(in_Document)
{
  
  var result = null;
  
  do
  {
    
    if (! %CheckIsValid%("GetDefaultParagraphStyle", in_Document, "Document"))
      break;
    
    var paragraphStyles = in_Document.paragraphStyles;
    if (! %CheckIsValid%("GetDefaultParagraphStyle", paragraphStyles, "Paragraph Styles"))
      break;
    
    var defaultParagraphStyle = paragraphStyles.item(0);
    if (! %CheckIsValid%("GetDefaultParagraphStyle", defaultParagraphStyle, "Default Paragraph Style"))
      break;
    
    result = defaultParagraphStyle
  }
  while (false);
  
  return result
}