// File and folder objects: new File and Folder objects for a path, a File or
// a Folder, with the paths repaired that a Mac volume engine changes. Errors
// inside are dropped; the object made before the error, if any, is returned.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

QString GetFunction_NewFile()
{
    return FunctionText(
        QStringLiteral("NewFile"), QStringLiteral("in_path"),
        {
            "  var file;",
            "  ",
            "  try",
            "  {",
            "    do",
            "    {",
            "      var path = in_path;",
            "      if (in_path instanceof File)",
            "      {",
            "        path = in_path.absoluteURI;",
            "      }",
            "      else if (in_path instanceof Folder)",
            "      {",
            "        path = in_path.absoluteURI;",
            "      }",
            "      ",
            "      file = new File(path);",
            "      if (File.fs != \"Macintosh\")",
            "      {",
            "        break;",
            "      }",
            "      ",
            "      var filePath = file.fsName;",
            "      if (filePath == path) // File path wasn't changed by Extendscript",
            "      {",
            "        break;",
            "      }",
            "      ",
            R"(      if (filePath.match(/^\/Volumes\//i) == null) // File path isn't a Volumes path)",
            "      {",
            "        break;",
            "      }",
            "      ",
            "      var rootVolumeName = File(\"/\").parent.displayName;",
            R"(      filePath = filePath.replace(/^\/Volumes\//, "/" + rootVolumeName + "/");)",
            "      file = new File(filePath);",
            "    }",
            "    while (false);",
            "  }",
            "  catch (g_err) {}",
            "  ",
            "  return file;",
        });
}

QString GetFunction_NewFolder()
{
    return FunctionText(QStringLiteral("NewFolder"), QStringLiteral("in_path"),
                        {
                            "  var folder;",
                            "  ",
                            "  try",
                            "  {",
                            "    do",
                            "    {",
                            "      var path = in_path;",
                            "      if (in_path instanceof File)",
                            "      {",
                            "        path = in_path.absoluteURI;",
                            "      }",
                            "      else if (in_path instanceof Folder)",
                            "      {",
                            "        path = in_path.absoluteURI;",
                            "      }",
                            "      ",
                            "      folder = new Folder(path);",
                            "      if (File.fs != \"Macintosh\")",
                            "      {",
                            "        break;",
                            "      }",
                            "      ",
                            "      var folderPath = folder.fsName;",
                            "      if (folderPath == path) // Folder path wasn't changed by Extendscript",
                            "      {",
                            "        break;",
                            "      }",
                            "      ",
                            "      var rootVolumeName = File(\"/\").parent.displayName;",
                            "      var rootVolumePath = File(\"/Volumes/\" + rootVolumeName).absoluteURI;",
                            "      if (%StringStartsWith%(path, rootVolumePath))",
                            "      {",
                            "        path = path.substr(rootVolumePath.length);",
                            "      }",
                            "      ",
                            "      if (path.charAt(0) == \"~\")",
                            "      {",
                            "        path = File(\"~\").fsName + path.substr(1);",
                            "      }",
                            "      ",
                            "      if (path.charAt(0) != \"/\") // Not an absolute path",
                            "      {",
                            "        break;",
                            "      }",
                            "      ",
                            "      folder = new Folder(\"/Volumes/\" + rootVolumeName + path);",
                            "    }",
                            "    while (false);",
                            "  }",
                            "  catch (g_err) {}",
                            "  ",
                            "  return folder;",
                        });
}

} // namespace VizuModule_Extendscript
