
function Kelderan_Quillmate_NewFolder(in_path)
{
  var folder;
  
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
      
      folder = new Folder(uri);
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
      var rootVolumeURI = rootVolumeName.replace(/\x25/g, "\x2525");
      var rootVolumePath = File("/Volumes/" + rootVolumeURI).absoluteURI;
      if (%StringStartsWith%(uri, rootVolumePath))
      {
        uri = uri.substr(rootVolumePath.length);
      }
      
      if (uri.charAt(0) == "~")
      {
        uri = File("~").fsName.replace(/\x25/g, "\x2525") + uri.substr(1);
      }
      
      if (uri.charAt(0) != "/") // Not an absolute path
      {
        break;
      }
      
      folder = new Folder("/Volumes/" + rootVolumeURI + uri);
    }
    while (false);
  }
  catch (g_err) {}
  
  return folder;
}