
function Kelderan_Quillmate_GetFilePath(in_file)
{
  var path = "";
  
  do
  {
    if (in_file == null)
    {
      %ReportMessage%("GetFilePath : The file is null.");
      break;
    }
    
    path = in_file.fsName;
  }
  while (false);
  
  return path;
}