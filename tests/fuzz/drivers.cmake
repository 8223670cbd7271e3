# The fuzz drivers and the sources they fuzz; read by the main build (to run each under CTest) and by the
# clang build in clang/ (to build them). Library sources are paths from the source root.

zkw_fuzz_library(fuzz_workbook
  SOURCES platform/workbook/Sheet.cpp platform/workbook/NumberFormat.cpp platform/workbook/Workbook.cpp
          platform/workbook/XlsReader.cpp platform/workbook/XlsxReader.cpp platform/workbook/XlsxWriter.cpp
          platform/workbook/BiffWriter.cpp platform/workbook/CompoundFile.cpp
  INCLUDES platform/workbook
  LIBS PkgConfig::LIBZIP PkgConfig::XLSXWRITER)
zkw_fuzz_library(fuzz_office
  SOURCES platform/office/DocxTemplate.cpp platform/office/OfficeTemplates.cpp platform/ui/Interaction.cpp
  INCLUDES platform/office platform/ui
  LIBS fuzz_workbook Qt6::Xml)
zkw_fuzz_library(fuzz_helpers
  SOURCES core/helpers/IniFile.cpp core/helpers/Bz2File.cpp
  INCLUDES core/helpers
  LIBS BZip2::BZip2)
zkw_fuzz_library(fuzz_net SOURCES platform/net/HtmlText.cpp INCLUDES platform/net LIBS PkgConfig::GUMBO)
zkw_fuzz_library(fuzz_report SOURCES platform/report/ReportTemplate.cpp INCLUDES platform/report)

zkw_fuzz_driver(NAME xls SOURCES XlsFuzz.cpp LIBS fuzz_workbook SEEDS xls)
zkw_fuzz_driver(NAME xlsx SOURCES XlsxFuzz.cpp LIBS fuzz_workbook PkgConfig::LIBZIP SEEDS xlsx)
zkw_fuzz_driver(NAME docx SOURCES DocxFuzz.cpp LIBS fuzz_office PkgConfig::LIBZIP SEEDS docx)
zkw_fuzz_driver(NAME sheet_template SOURCES SheetTemplateFuzz.cpp LIBS fuzz_office SEEDS sheet_template)
zkw_fuzz_driver(NAME bz2 SOURCES Bz2Fuzz.cpp LIBS fuzz_helpers SEEDS bz2)
zkw_fuzz_driver(NAME settings SOURCES SettingsFuzz.cpp LIBS fuzz_helpers SEEDS settings)
zkw_fuzz_driver(NAME page SOURCES PageFuzz.cpp LIBS fuzz_net SEEDS page)
zkw_fuzz_driver(NAME report_template SOURCES ReportTemplateFuzz.cpp LIBS fuzz_report SEEDS report_template)
