
function Kelderan_Quillmate_Log(in_logEntryPrefix, in_LogEntry)
{
  try
  {
    if (! %IsValid%(g_logFile))
    {
      return;
    }
    
    var date = new Date();
    var year = (date.getFullYear()+"").substring(2);
    var month = %PadString%((date.getMonth()+1)+"", "0", 2);
    var day = %PadString%(date.getDate()+"", "0", 2);
    var hour = %PadString%(date.getHours()+"", "0", 2);
    var minute = %PadString%(date.getMinutes()+"", "0", 2);
    var second = %PadString%(date.getSeconds()+"", "0", 2);
    var dateString = year + "-" + month + "-" + day + " " + hour + ":" + minute + ":" + second;
    
    var logMsg = in_logEntryPrefix + " {ID:SCRPT} " + dateString + " " + in_LogEntry + "\n";
    %AppendFileContents%(g_logFile, logMsg);
  }
  catch (g_err) {}
}