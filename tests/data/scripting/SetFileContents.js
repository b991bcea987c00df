
function Kelderan_Quillmate_SetFileContents(in_file, in_contents)
{
  do
  {
    if (in_file == null)
    {
      %ReportMessage%("SetFileContents : The file is null.");
      break;
    }
    
    if (in_contents == null)
    {
      %ReportMessage%("SetFileContents : The contents are null.");
      break;
    }
    
    in_file.open("w");
    in_file.encoding = "UTF8";
    in_file.write(in_contents);
    in_file.close();
  }
  while (false);
}