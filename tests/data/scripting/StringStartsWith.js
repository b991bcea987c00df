
function Kelderan_Quillmate_StringStartsWith(in_string, in_section)
{
  if (! %IsValid%(in_string))
  {
    return false;
  }
  
  if (! %IsValid%(in_section))
  {
    return false;
  }
  
  return (in_string.substr(0, in_section.length) == in_section);
}