
function Kelderan_Quillmate_PadString(in_string, in_pad, in_amt)
{
  var padded = in_string;
  
  do
  {
    var pad = in_pad;
    if (pad.length == 0)
    {
      break;
    }
    
    if (pad.length > 1)
    {
      pad = pad.substring(0,1);
    }
    
    var padCount = in_amt - in_string.length;
    for (var padIdx = 0; padIdx < padCount; padIdx++)
    {
      padded = pad + padded;
    }
  }
  while (false);
  
  return padded;
}