
function Kelderan_Quillmate_SaveDocumentCopy(in_document, in_destFile, in_keepOpen)
{
  in_keepOpen = ((in_keepOpen == undefined) ? true : in_keepOpen);
  var document = null;
  
  do
  {
    if (! %CheckIsValid%("SaveDocumentCopy", in_document, "Document"))
    {
      break;
    }
    
    var keepOpen = in_keepOpen;
    if (! in_document.saved)
    {
      keepOpen = false;
    }
    
    try
    {
      if (keepOpen)
      {
        in_document.saveACopy(in_destFile);
        document = in_document;
      }
      else
      {
        document = in_document.save(in_destFile);
      }
    }
    catch (g_err)
    {
      %ReportMessage%("SaveDocumentCopy : Failed to save document.");
      break;
    }
    
    if (! in_destFile.exists)
    {
      %ReportMessage%("SaveDocumentCopy : Saved document doesn't exist.");
      break;
    }
  }
  while (false);
  
  return document;
}