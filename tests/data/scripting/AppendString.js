
function Kelderan_Quillmate_AppendString(in_string, in_append, in_delim)
{
  var delim = in_delim;
  if (! %IsValid%(delim))
  {
    delim = " ";
  }
  
  if (in_string.length > 0 && in_append.length > 0)
  {
    in_string += delim;
  }
  
  in_string += in_append;
  return in_string;
}