
function Kelderan_Quillmate_OpenDocument(in_path)
{
  var docFile = %NewFile%(in_path);
  if (docFile == null)
  {
    %ReportMessage%("OpenDocument : The doc file is null.");
    return;
  }
  
  app.open(docFile);
}