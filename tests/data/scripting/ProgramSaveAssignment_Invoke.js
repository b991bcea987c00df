
function Kelderan_Quillmate_SaveAssignment_Invoke()
{
  var appFile = %NewFile%("$DIR/Applications/Quill \"mate\".app");
  if (! appFile.exists)
  {
    %ForceAlert%("InDesign cannot find your Quillmate installation. Please open Quillmate and re-install the InDesign menus.");
    return;
  }
  
  if (! %HasActiveDocument%())
  {
    %ReportMessage%("SaveAssignment : No open visible documents.");
    return;
  }
  
  if (! app.activeDocument.saved)
  {
    var docTitle = %GetDocumentTitle%(app.activeDocument);
    var desktopFile = %NewFile%(Folder.desktop.fsName + "/" + docTitle + ".indd");
    var saveFile = desktopFile.saveDlg("The document needs saving, please choose where to save it");
    if (%IsValid%(saveFile))
    {
      app.activeDocument.save(%NewFile%(saveFile));
    }
  }
  
  if (! app.activeDocument.saved)
  {
    %ReportMessage%("SaveAssignment : Document has not been saved.");
    return;
  }
  
  var assignmentFolder = Folder.selectDialog("Please choose where you want to save the Assignment.");
  if (assignmentFolder == null)
  {
    return;
  }
  
  docTitle = %GetDocumentTitle%(app.activeDocument);
  var assignmentLoc = %GetFilePath%(assignmentFolder) + "/" + docTitle;
  var task = "TaskSaveAssignment";
  
  var command = "";
  command += "QM1.9.0_Task=" + task + "\n";
  command += "QM1.9.0_DocTitle=" + docTitle + "\n";
  command += "QM1.9.0_IDVersion=" + app.version + "\n";
  command += "QM1.9.0_SaveLoc=" + assignmentLoc + "\n";
  
  var tempFolder = %GetRandomTempFolder%();
  var commandFile = %NewFile%(tempFolder.fsName + "/Quillmate.qmcm");
  %SetFileContents%(commandFile, command);
  
  var appPath = "$DIR/Applications/Quill \"mate\".app";
  var commandFilePath = %GetFilePath%(commandFile);
  %OpenApp%(appPath, commandFilePath);
}