
function Kelderan_Quillmate_GetTempFolder()
{
  var tempFolder = Folder.temp;
  
  do
  {
    var folder = %NewFolder%(Folder.temp.fsName + "/" + "Kelderan" + "/" + "Quillmate" + "_Extendscript");
    if (! folder.exists)
    {
      folder.create();
    }
    
    if (! folder.exists)
    {
      %ReportMessage%("GetTempFolder : The temp folder couldn't be created.");
      break;
    }
    
    tempFolder = folder;
  }
  while (false);
  
  return tempFolder;
}