# The fuzz drivers and the sources they fuzz; read by the main build (to run each under CTest) and by the
# clang build in clang/ (to build them). Library sources are paths from the source root.

zkw_fuzz_library(fuzz_workbook
  SOURCES platform/workbook/Sheet.cpp platform/workbook/NumberFormat.cpp platform/workbook/Workbook.cpp
          platform/workbook/XlsReader.cpp platform/workbook/XlsxReader.cpp platform/workbook/XlsxWriter.cpp
          platform/workbook/BiffWriter.cpp platform/workbook/CompoundFile.cpp
  INCLUDES platform/workbook
  LIBS PkgConfig::LIBZIP PkgConfig::XLSXWRITER)
zkw_fuzz_library(fuzz_ui SOURCES platform/ui/Interaction.cpp INCLUDES platform/ui)
zkw_fuzz_library(fuzz_office
  SOURCES platform/office/DocxTemplate.cpp platform/office/OfficeTemplates.cpp
  INCLUDES platform/office
  LIBS fuzz_workbook fuzz_ui Qt6::Xml)
zkw_fuzz_library(fuzz_helpers
  SOURCES core/helpers/IniFile.cpp core/helpers/Bz2File.cpp
  INCLUDES core/helpers
  LIBS BZip2::BZip2)
zkw_fuzz_library(fuzz_net SOURCES platform/net/HtmlText.cpp INCLUDES platform/net LIBS PkgConfig::GUMBO)
zkw_fuzz_library(fuzz_report SOURCES platform/report/ReportTemplate.cpp INCLUDES platform/report)
# The centre's replies and data files: their readers with the records, helpers and transports they reach.
zkw_fuzz_library(fuzz_core
  SOURCES core/Records.cpp core/Messages.cpp core/helpers/Amounts.cpp core/helpers/DateRules.cpp
          core/helpers/FileUtils.cpp core/helpers/IdCard.cpp core/helpers/MachineUtils.cpp core/helpers/ServerIni.cpp
          core/helpers/StringGrid.cpp core/helpers/TextUtils.cpp core/helpers/WebUtils.cpp platform/db/Database.cpp
          platform/db/TextRows.cpp
          platform/db/FileLock.cpp core/calc/YJCECal.cpp
  INCLUDES core core/helpers platform/db core/calc
  LIBS fuzz_helpers fuzz_ui fuzz_net SQLite::SQLite3 Qt6::Network OpenSSL::Crypto)
zkw_fuzz_library(fuzz_datafiles
  SOURCES connection/rules/DataFiles.cpp connection/rules/DataFileLayouts.cpp
  INCLUDES connection/rules
  LIBS fuzz_core)
zkw_fuzz_library(fuzz_online
  SOURCES connection/rules/Catalogue.cpp connection/rules/DebitOperations.cpp connection/rules/JsonReplies.cpp
          connection/rules/JsonServices.cpp connection/rules/OnlineOperations.cpp connection/rules/TextReply.cpp
          connection/rules/UnitOperations.cpp connection/rules/StaffOperations.cpp
          connection/rules/PaymentOperations.cpp connection/transport/RequestSigning.cpp connection/transport/TfWeb.cpp
          connection/transport/TfWeb2.cpp connection/transport/TransportReply.cpp platform/net/HttpClient.cpp
          platform/net/CurlLibrary.cpp
          platform/card/CardProviders.cpp platform/card/Certificate.cpp platform/card/Pkcs11Card.cpp
          platform/card/Cms.cpp core/card/CardAccess.cpp
          connection/rules/FileUpload.cpp connection/rules/ZLResultText.cpp connection/transport/UploadPost.cpp
  INCLUDES connection/rules connection/transport platform/card core/card core/rules
  LIBS fuzz_core fuzz_datafiles PkgConfig::CURL PkgConfig::P11 nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
# The staff-number map import over the workbook readers and a small roster; the batch transfer-in and
# batch unsealing rows.
zkw_fuzz_library(fuzz_staff SOURCES staff/StaffMapImport.cpp staff/BatchTransferInImport.cpp
  staff/BatchUnsealingImport.cpp INCLUDES staff core/helpers/db
  LIBS fuzz_core fuzz_workbook)

# The dashboard's reply of the centre.
zkw_fuzz_library(fuzz_reports SOURCES reports/rules/DashboardReply.cpp INCLUDES reports/rules)

zkw_fuzz_driver(NAME xls SOURCES XlsFuzz.cpp LIBS fuzz_workbook SEEDS xls)
zkw_fuzz_driver(NAME xlsx SOURCES XlsxFuzz.cpp LIBS fuzz_workbook PkgConfig::LIBZIP SEEDS xlsx)
zkw_fuzz_driver(NAME docx SOURCES DocxFuzz.cpp LIBS fuzz_office PkgConfig::LIBZIP SEEDS docx)
zkw_fuzz_driver(NAME sheet_template SOURCES SheetTemplateFuzz.cpp LIBS fuzz_office SEEDS sheet_template)
zkw_fuzz_driver(NAME bz2 SOURCES Bz2Fuzz.cpp LIBS fuzz_helpers SEEDS bz2)
zkw_fuzz_driver(NAME settings SOURCES SettingsFuzz.cpp LIBS fuzz_helpers SEEDS settings)
zkw_fuzz_driver(NAME page SOURCES PageFuzz.cpp LIBS fuzz_net SEEDS page)
zkw_fuzz_driver(NAME report_template SOURCES ReportTemplateFuzz.cpp LIBS fuzz_report SEEDS report_template)
zkw_fuzz_driver(NAME datafile SOURCES DataFileFuzz.cpp LIBS fuzz_datafiles SEEDS datafile)
zkw_fuzz_driver(NAME text_replies SOURCES fuzz_text_replies.cpp LIBS fuzz_online SEEDS text_replies)
zkw_fuzz_driver(NAME json_replies SOURCES fuzz_json_replies.cpp LIBS fuzz_online fuzz_reports SEEDS json_replies)
zkw_fuzz_driver(NAME staff_map SOURCES StaffMapFuzz.cpp LIBS fuzz_staff SEEDS staff_map)
zkw_fuzz_driver(NAME batch_transfer_in SOURCES BatchTransferInFuzz.cpp LIBS fuzz_staff SEEDS batch_transfer_in)
zkw_fuzz_driver(NAME batch_unsealing SOURCES BatchUnsealingFuzz.cpp LIBS fuzz_staff SEEDS batch_unsealing)
zkw_fuzz_driver(NAME certificate SOURCES CertificateFuzz.cpp LIBS fuzz_online SEEDS certificate)
zkw_fuzz_library(fuzz_personal SOURCES personal/PickerImportRows.cpp INCLUDES personal staff core/helpers/db
  LIBS fuzz_core fuzz_workbook)
zkw_fuzz_driver(NAME picker_import SOURCES PickerImportFuzz.cpp LIBS fuzz_personal SEEDS picker_import)
# The imports into the local database: the data module on a database of the current schema.
zkw_fuzz_library(fuzz_rules
  SOURCES core/rules/Backup.cpp core/rules/CodeLists.cpp core/rules/DataModule.cpp core/rules/DatasetRules.cpp
          core/rules/DbConnection.cpp core/rules/Schema.cpp core/rules/SchemaSeeds.cpp core/rules/SqlHelpers.cpp
          core/rules/Upgrades.cpp core/rules/UpgradesDM.cpp
  INCLUDES core/rules
  LIBS fuzz_core)
zkw_fuzz_library(fuzz_imports
  SOURCES connection/rules/DataImport.cpp app/rules/DictionaryImports.cpp staff/OpeningImport.cpp
          staff/OpeningRules.cpp core/helpers/db/AccountData.cpp
  INCLUDES connection/rules app/rules staff core/helpers/db
  LIBS fuzz_rules fuzz_online fuzz_workbook)
zkw_fuzz_driver(NAME data_import SOURCES DataImportFuzz.cpp LIBS fuzz_imports SEEDS data_import)
zkw_fuzz_driver(NAME dictionary SOURCES DictionaryFuzz.cpp LIBS fuzz_imports SEEDS dictionary)
zkw_fuzz_driver(NAME year_statement SOURCES YearStatementFuzz.cpp LIBS fuzz_imports SEEDS year_statement)
zkw_fuzz_driver(NAME opening_import SOURCES OpeningImportFuzz.cpp LIBS fuzz_imports SEEDS opening_import)
# The centre's monthly change list (download 777) that the payment form's prints read.
zkw_fuzz_library(fuzz_contrib_lists SOURCES contrib/ChangeListFile.cpp INCLUDES contrib LIBS fuzz_datafiles)
zkw_fuzz_driver(NAME change_list SOURCES ChangeListFuzz.cpp LIBS fuzz_contrib_lists SEEDS change_list)
# The batch supplementary payment's import rows.
zkw_fuzz_library(fuzz_contrib_rows SOURCES contrib/DirectSupplementaryRows.cpp INCLUDES contrib core/helpers/db
  LIBS fuzz_core fuzz_workbook)
zkw_fuzz_driver(NAME zlplbj SOURCES ZlplbjFuzz.cpp LIBS fuzz_contrib_rows SEEDS zlplbj)
# The base adjustment's import rows.
zkw_fuzz_library(fuzz_jstz SOURCES contrib/JstzSheet.cpp INCLUDES contrib LIBS fuzz_workbook)
zkw_fuzz_driver(NAME jstz_sheet SOURCES JstzSheetFuzz.cpp LIBS fuzz_jstz SEEDS jstz_sheet)

# A saved grid layout restored into the data grid (a widget: offscreen, its own moc).
zkw_fuzz_library(fuzz_widgets
  SOURCES platform/ui/widgets/GridBase.cpp platform/ui/widgets/GridViews.cpp platform/ui/widgets/DataGrid.cpp
          platform/ui/FormBase.cpp platform/workbook/GridSheet.cpp
  INCLUDES platform/ui/widgets platform/ui platform/workbook
  LIBS fuzz_core fuzz_workbook Qt6::Widgets Fontconfig::Fontconfig)
if(TARGET fuzz_widgets)
  set_target_properties(fuzz_widgets PROPERTIES AUTOMOC ON)
endif()
zkw_fuzz_driver(NAME grid_layout SOURCES GridLayoutFuzz.cpp LIBS fuzz_widgets SEEDS grid_layout)
# The base adjustment's readers: the deposit cap's salary workbook rows and the social-insurance salaries.
zkw_fuzz_library(fuzz_contrib SOURCES contrib/RcJstzRows.cpp contrib/SocialSalaryLines.cpp INCLUDES contrib
  LIBS fuzz_core fuzz_workbook)
zkw_fuzz_driver(NAME rc_jstz_rows SOURCES RcJstzRowsFuzz.cpp LIBS fuzz_contrib SEEDS rc_jstz_rows)
zkw_fuzz_driver(NAME social_salary_lines SOURCES SocialSalaryLinesFuzz.cpp LIBS fuzz_contrib SEEDS social_salary_lines)
