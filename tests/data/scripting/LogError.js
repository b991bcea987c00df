
function Kelderan_Quillmate_LogError(in_LogEntry)
{
  %Log%("[error  ]", in_LogEntry);
}