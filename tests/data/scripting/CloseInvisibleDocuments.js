
function Kelderan_Quillmate_CloseInvisibleDocuments()
{
  if (app.documents.length == 0)
  {
    return;
  }
  
  var docCount = app.documents.length;
  for (var docIdx = docCount - 1; docIdx >= 0; docIdx--)
  {
    var doc = app.documents[docIdx];
    if (! doc.visible)
    {
      doc.close(SaveOptions.NO);
    }
  }
}