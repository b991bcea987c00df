
function Kelderan_Quillmate_CheckInDesignVersion(in_Version)
{
  var retVal = false;
  
  do
  {
    var expectedVersion = parseFloat(in_Version);
    var inDesignVersion = parseFloat(app.version);
    if (inDesignVersion != expectedVersion)
    {
      %ReportMessage%("CheckInDesignVersion : InDesign version is " + inDesignVersion + " but was expected to be " + expectedVersion);
      break;
    }
    
    retVal = true;
  }
  while (false);
  
  return retVal;
}