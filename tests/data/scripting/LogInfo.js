
function Kelderan_Quillmate_LogInfo(in_LogEntry)
{
  %Log%("[info   ]", in_LogEntry);
}