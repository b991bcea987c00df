
function Kelderan_Quillmate_GetFileContents(in_file)
{
  var contents = "";
  
  do
  {
    if (in_file == null)
    {
      %ReportMessage%("GetFileContents : The file is null.");
      break;
    }
    
    if (! in_file.exists)
    {
      %ReportMessage%("GetFileContents : The file does not exist.");
      break;
    }
    
    in_file.open("r");
    contents = in_file.read();
    if (contents.length == 0)
    {
      %ReportMessage%("GetFileContents : The file is empty.");
    }
    
    in_file.close();
  }
  while (false);
  
  return contents;
}