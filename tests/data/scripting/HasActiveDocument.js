
function Kelderan_Quillmate_HasActiveDocument()
{
  var result = false;
  
  do
  {
    if (app.documents.length == 0)
    {
      break;
    }
    
    var docCount = app.documents.length;
    for (var docIdx = 0; docIdx < docCount; docIdx++)
    {
      if (app.documents[docIdx].visible)
      {
        result = true;
        break;
      }
    }
  }
  while (false);
  
  return result;
}