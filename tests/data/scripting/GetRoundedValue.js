
function Kelderan_Quillmate_GetRoundedValue(in_value, in_places)
{
  in_places = ((in_places == undefined) ? 3 : in_places);
  var shiftAmt = Math.pow(10, Math.max(1, in_places));
  return Math.round(in_value * shiftAmt)/shiftAmt;
}