// File and folder objects: new File and Folder objects for a path, a File or
// a Folder, with the paths repaired that a Mac volume engine changes. Errors
// inside are dropped; the object made before the error, if any, is returned.
//
// The engine reads a path text as a URI and decodes its "%XX" escapes, so a
// name such as "50%20off" would reach "50 off". Every platform path a function
// hands the engine has its percent signs escaped ("uri"), so the engine reads
// back the text as given, byte for byte; an object's absoluteURI goes as it is.
// The percent sign is written "\x25": the texts hold "%" only in references.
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
            "      var uri = in_path;",
            "      if (in_path instanceof File)",
            "      {",
            "        path = in_path.absoluteURI;",
            "        uri = path;",
            "      }",
            "      else if (in_path instanceof Folder)",
            "      {",
            "        path = in_path.absoluteURI;",
            "        uri = path;",
            "      }",
            "      else if (typeof in_path == \"string\")",
            "      {",
            R"(        uri = in_path.replace(/\x25/g, "\x2525");)",
            "      }",
            "      ",
            "      file = new File(uri);",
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
            R"(      file = new File(filePath.replace(/\x25/g, "\x2525"));)",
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
                            "      var uri = in_path;",
                            "      if (in_path instanceof File)",
                            "      {",
                            "        path = in_path.absoluteURI;",
                            "        uri = path;",
                            "      }",
                            "      else if (in_path instanceof Folder)",
                            "      {",
                            "        path = in_path.absoluteURI;",
                            "        uri = path;",
                            "      }",
                            "      else if (typeof in_path == \"string\")",
                            "      {",
                            R"(        uri = in_path.replace(/\x25/g, "\x2525");)",
                            "      }",
                            "      ",
                            "      folder = new Folder(uri);",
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
                            R"(      var rootVolumeURI = rootVolumeName.replace(/\x25/g, "\x2525");)",
                            "      var rootVolumePath = File(\"/Volumes/\" + rootVolumeURI).absoluteURI;",
                            "      if (%StringStartsWith%(uri, rootVolumePath))",
                            "      {",
                            "        uri = uri.substr(rootVolumePath.length);",
                            "      }",
                            "      ",
                            "      if (uri.charAt(0) == \"~\")",
                            "      {",
                            R"(        uri = File("~").fsName.replace(/\x25/g, "\x2525") + uri.substr(1);)",
                            "      }",
                            "      ",
                            "      if (uri.charAt(0) != \"/\") // Not an absolute path",
                            "      {",
                            "        break;",
                            "      }",
                            "      ",
                            "      folder = new Folder(\"/Volumes/\" + rootVolumeURI + uri);",
                            "    }",
                            "    while (false);",
                            "  }",
                            "  catch (g_err) {}",
                            "  ",
                            "  return folder;",
                        });
}

} // namespace VizuModule_Extendscript
