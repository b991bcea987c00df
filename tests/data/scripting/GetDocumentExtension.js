
function Kelderan_Quillmate_GetDocumentExtension(in_doc)
{
  var extension = "";
  var name = in_doc.name;
  var nameLength = name.length;
  var segment = "";
  for (var charIdx = nameLength - 1; charIdx >= 0; charIdx--)
  {
    var character = name.charAt(charIdx);
    if (character == ".")
    {
      extension = segment;
      break;
    }
    
    segment = character + segment;
  }
  
  return extension;
}