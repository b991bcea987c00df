
function Kelderan_Quillmate_NewFile(in_path)
{
  var file;
  
  try
  {
    do
    {
      var path = in_path;
      var uri = in_path;
      if (in_path instanceof File)
      {
        path = in_path.absoluteURI;
        uri = path;
      }
      else if (in_path instanceof Folder)
      {
        path = in_path.absoluteURI;
        uri = path;
      }
      else if (typeof in_path == "string")
      {
        uri = in_path.replace(/\x25/g, "\x2525");
      }
      
      file = new File(uri);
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
      file = new File(filePath.replace(/\x25/g, "\x2525"));
    }
    while (false);
  }
  catch (g_err) {}
  
  return file;
}