
function Kelderan_Quillmate_GetRandomTempFolder()
{
  var tempFolder = Folder.temp;
  
  do
  {
    var parentFolder = %GetTempFolder%();
    if (! %CheckIsValid%("GetRandomTempFolder", parentFolder, "Temp Folder"))
    {
      break;
    }
    
    if (! parentFolder.exists)
    {
      parentFolder.create();
    }
    
    if (! parentFolder.exists)
    {
      %ReportMessage%("GetRandomTempFolder : The temp folder couldn't be created.");
      break;
    }
    
    var folder;
    do
    {
      var folderName = %GetRandomString%();
      folder = %NewFolder%(parentFolder.fsName + "/" + folderName);
    }
    while (folder.exists);
    
    folder.create();
    if (! folder.exists)
    {
      %ReportMessage%("GetRandomTempFolder : The random temp folder couldn't be created.");
      break;
    }
    
    tempFolder = folder;
  }
  while (false);
  
  return tempFolder;
}