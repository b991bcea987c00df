
function Kelderan_Quillmate_RemoveFile(in_file)
{
  do
  {
    if (in_file == null)
    {
      %ReportMessage%("RemoveFile : The file is null.");
      break;
    }
    
    if (! in_file.exists)
    {
      %ReportMessage%("RemoveFile : The file does not exist.");
      break;
    }
    
    if (! in_file.remove())
    {
      %ReportMessage%("RemoveFile : The file could not be removed.");
      break;
    }
  }
  while (false);
}