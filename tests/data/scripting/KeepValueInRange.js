
function Kelderan_Quillmate_KeepValueInRange(in_Value, in_Min, in_Max)
{
  return Math.max(in_Min, Math.min(in_Max, parseInt(in_Value)));
}