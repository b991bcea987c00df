
function Kelderan_Quillmate_GetRandomString(in_length, in_charSet)
{
  if (in_length == undefined)
  {
    in_length = 10;
  }
  
  in_length = Math.max(1, in_length);
  if (! in_charSet)
  {
    in_charSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  }
  
  var randomString = "";
  var charSetLength = in_charSet.length;
  for (var charIdx = 0; charIdx < in_length; charIdx++)
  {
    var charPos = Math.floor(Math.random() * charSetLength);
    randomString += in_charSet.substring(charPos, charPos + 1);
  }
  
  return randomString;
}