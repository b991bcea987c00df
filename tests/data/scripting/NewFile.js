
function Kelderan_Quillmate_NewFile(in_path)
{
  var file;
  
  try
  {
    do
    {
      var path = in_path;
      if (in_path instanceof File)
      {
        path = in_path.absoluteURI;
      }
      else if (in_path instanceof Folder)
      {
        path = in_path.absoluteURI;
      }
      
      file = new File(path);
      if (File.fs != "Macintosh")
      {
        break;
      }
      
      var filePath = file.fsName;
      if (filePath == path) // File path wasn't changed by Extendscript
      {
        break;
      }
      
      if (filePath.match(/^\/Volumes\//i) == null) // File path isn't a Volumes path
      {
        break;
      }
      
      var rootVolumeName = File("/").parent.displayName;
      filePath = filePath.replace(/^\/Volumes\//, "/" + rootVolumeName + "/");
      file = new File(filePath);
    }
    while (false);
  }
  catch (g_err) {}
  
  return file;
}