
function Kelderan_Quillmate_GetOrCreateNotesLayer(in_Document, in_LockLayer)
{
  if (in_LockLayer == undefined)
  {
    in_LockLayer = false;
  }
  
  var result = null;
  
  do
  {
    if (! %CheckIsValid%("GetOrCreateNotesLayer", in_Document, "Document"))
    {
      break;
    }
    
    var layers = in_Document.layers;
    if (! %CheckIsValid%("GetOrCreateNotesLayer", layers, "Layers"))
    {
      break;
    }
    
    var notesLayerName = "Quillmate Notes";
    notesLayerName += " - " + g_name;
    var notesLayer = layers.itemByName(notesLayerName);
    if (! %IsValid%(notesLayer))
    {
      var activeLayer = in_Document.activeLayer;
      notesLayer = layers.add();
      notesLayer.name = notesLayerName;
      notesLayer.printable = false;
      notesLayer.locked = in_LockLayer;
      in_Document.activeLayer = activeLayer;
    }
    
    if (! %IsValid%(notesLayer))
    {
      %ReportCode%(-1004, notesLayerName);
      break;
    }
    
    result = notesLayer;
  }
  while (false);
  
  return result;
}