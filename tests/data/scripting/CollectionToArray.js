
function Kelderan_Quillmate_CollectionToArray(in_collection)
{
  var retVal = null;
  
  do
  {
    if (! %CheckIsValid%("CollectionToArray", in_collection, "Collection"))
    {
      break;
    }
    
    retVal = in_collection.everyItem().getElements().slice(0);
  }
  while (false);
  
  return retVal;
}