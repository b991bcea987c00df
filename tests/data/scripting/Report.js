
function Kelderan_Quillmate_Report(in_signal, in_message, in_progress)
{
  try
  {
    if (in_signal == -10000)
    {
      %LogWarning%(in_message);
    }
    else if (in_signal < -10000)
    {
      %LogWarning%("Sending Signal #" + in_signal + " - " + in_message);
    }
    else if (in_signal == -1)
    {
      %LogError%(in_message);
    }
    else if (in_signal < -1)
    {
      %LogError%("Sending Signal #" + in_signal + " - " + in_message);
    }
    else if (in_signal == 1)
    {
      %LogInfo%(in_message);
    }
    else if (in_signal > 1)
    {
      %LogInfo%("Sending Signal #" + in_signal + " - " + in_message);
    }
    
    if (! %IsValid%(g_reportFile))
    {
      return;
    }
    
    if (%IsValid%(g_progress) && in_progress > 0.0)
    {
      g_progress += in_progress;
      if (g_progress > 100)
      {
        g_progress = 100;
      }
    }
    
    var safeMessage = (in_message + "").replace(/\r\n|\r|\n|\u2028|\u2029/g, " ");
    safeMessage = safeMessage.replace(/;(?=;)|;$/g, "; ");
    
    var reportMsg = "";
    reportMsg += in_signal + ";;";
    reportMsg += safeMessage + ";;";
    reportMsg += %GetRoundedValue%(g_progress) + "\n";
    
    %AppendFileContents%(g_reportFile, reportMsg, true);
  }
  catch (g_err) {}
}