
function Kelderan_Quillmate_CheckIsValid(in_FunctionName, in_Object, in_ObjectName)
{
  var retVal = false;
  
  do
  {
    if (in_Object == null)
    {
      %ReportMessage%(in_FunctionName + " : " + in_ObjectName + " is null.");
      break;
    }
    
    if (in_Object == NothingEnum.nothing)
    {
      %ReportMessage%(in_FunctionName + " : " + in_ObjectName + " is NothingEnum.nothing.");
      break;
    }
    
    retVal = true;
  }
  while (false);
  
  return retVal;
}