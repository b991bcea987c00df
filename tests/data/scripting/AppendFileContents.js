
function Kelderan_Quillmate_AppendFileContents(in_file, in_contents, in_top)
{
  do
  {
    if (in_file == null)
    {
      %ReportMessage%("AppendFileContents : The file is null.");
      break;
    }
    
    if (in_contents == null)
    {
      %ReportMessage%("AppendFileContents : The contents are null.");
      break;
    }
    
    if (in_top)
    {
      in_file.open("e");
      in_file.encoding = "UTF8";
      var contents = in_contents + in_file.read();
      in_file.seek(0, 0);
      in_file.lineFeed = "UNIX";
      in_file.write(contents);
      in_file.close();
    }
    else
    {
      in_file.open("a");
      in_file.encoding = "UTF8";
      in_file.lineFeed = "UNIX";
      in_file.write(in_contents);
      in_file.close();
    }
  }
  while (false);
}