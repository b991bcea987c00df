
function Kelderan_Quillmate_OpenApp(in_appPath, in_filePath)
{
  var commandScript = "";
  var appPath = in_appPath.replace(/\\/g, "\\\\").replace(/"/g, "\\\"");
  var filePath = in_filePath.replace(/\\/g, "\\\\").replace(/"/g, "\\\"");
  commandScript += "set apppath to \"" + appPath + "\"\n";
  commandScript += "set filepath to \"" + filePath + "\"\n";
  commandScript += "set command to \"open -a \" & quoted form of apppath & \" \" & quoted form of filepath\n";
  commandScript += "do shell script command\n";
  app.doScript(commandScript, ScriptLanguage.APPLESCRIPT_LANGUAGE);
}