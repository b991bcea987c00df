
function Kelderan_Quillmate_RunScript(in_path)
{
  var scriptFile = %NewFile%(in_path);
  var scriptContents = %GetFileContents%(scriptFile);
  try
  {
    eval(scriptContents);
  }
  catch (g_err)
  {
    %ReportMessage%("RunScript : Script encountered an error.");
  }
}