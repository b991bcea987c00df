
function Kelderan_Quillmate_IsValidDocument(in_Document)
{
  var result = false;
  
  do
  {
    if (! %IsValid%(in_Document))
    {
      break;
    }
    
    try
    {
      in_Document.name;
    }
    catch (g_err)
    {
      break;
    }
    
    result = true;
  }
  while (false);
  
  return result;
}