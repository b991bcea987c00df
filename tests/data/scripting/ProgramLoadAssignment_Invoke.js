
function Kelderan_Quillmate_LoadAssignment_Invoke()
{
  var appFile = %NewFile%("$DIR/Applications/Quill \"mate\".app");
  if (! appFile.exists)
  {
    %ForceAlert%("InDesign cannot find your Quillmate installation. Please open Quillmate and re-install the InDesign menus.");
    return;
  }
  
  var assignmentFile = File.openDialog("Please select the Assignment file you want to load.");
  if (assignmentFile == null)
  {
    return;
  }
  
  var assignmentFileLoc = %GetFilePath%(assignmentFile);
  var task = "TaskLoadAssignment";
  
  var command = "";
  command += "QM1.9.0_Task=" + task + "\n";
  command += "QM1.9.0_IDVersion=" + app.version + "\n";
  command += "QM1.9.0_SaveLoc=" + assignmentFileLoc + "\n";
  
  var tempFolder = %GetRandomTempFolder%();
  var commandFile = %NewFile%(tempFolder.fsName + "/Quillmate.qmcm");
  %SetFileContents%(commandFile, command);
  
  var appPath = "$DIR/Applications/Quill \"mate\".app";
  var commandFilePath = %GetFilePath%(commandFile);
  %OpenApp%(appPath, commandFilePath);
}