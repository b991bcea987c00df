
function Kelderan_Quillmate_GetDocumentTitle(in_doc)
{
  var name = in_doc.name;
  var extension = %GetDocumentExtension%(in_doc);
  var titleLength = name.length;
  if (extension.length > 0)
  {
    titleLength = name.length - extension.length - 1;
  }
  
  return name.substring(0, titleLength);
}