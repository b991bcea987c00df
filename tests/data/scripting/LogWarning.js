
function Kelderan_Quillmate_LogWarning(in_LogEntry)
{
  %Log%("[warning]", in_LogEntry);
}