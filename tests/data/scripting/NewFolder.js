
function Kelderan_Quillmate_NewFolder(in_path)
{
  var folder;
  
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
      
      folder = new Folder(path);
      if (File.fs != "Macintosh")
      {
        break;
      }
      
      var folderPath = folder.fsName;
      if (folderPath == path) // Folder path wasn't changed by Extendscript
      {
        break;
      }
      
      var rootVolumeName = File("/").parent.displayName;
      var rootVolumePath = File("/Volumes/" + rootVolumeName).absoluteURI;
      if (%StringStartsWith%(path, rootVolumePath))
      {
        path = path.substr(rootVolumePath.length);
      }
      
      if (path.charAt(0) == "~")
      {
        path = File("~").fsName + path.substr(1);
      }
      
      if (path.charAt(0) != "/") // Not an absolute path
      {
        break;
      }
      
      folder = new Folder("/Volumes/" + rootVolumeName + path);
    }
    while (false);
  }
  catch (g_err) {}
  
  return folder;
}