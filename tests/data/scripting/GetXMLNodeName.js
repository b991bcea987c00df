
function Kelderan_Quillmate_GetXMLNodeName(in_xmlNode)
{
  var name = "";
  
  do
  {
    if (! %CheckIsValid%("GetXMLNodeName", in_xmlNode, "XML Node"))
    {
      break;
    }
    
    var xmlName = in_xmlNode.name();
    if (! %IsValid%(xmlName))
    {
      break;
    }
    
    name = xmlName.toString();
  }
  while (false);
  
  return name;
}