-- A unit database from 2005: the template tables, the first two upgrade markers, a little data.
create table SysParam (ParamID text, ParamName text, ValueChar text, ValueInt integer);
create table CodeTab (flm text, dm varchar(4), dmqz text, pysx text, pxbh text);
create table tabcn (tabname text, tabname_cn text);
create table OperSerial (operid varchar(20), operdate text, opertype char(3), opermemo varchar(100));
create unique index OperSerial_operid on OperSerial (operid);
create table tb06_unit_basic (unit_code text, unit_name varchar(100), Address varchar(60), Telephone text, post_code text, Connector text, unit_atr_code1 text, unit_atr_code2 varchar(2), unit_atr_code3 varchar(2), unit_atr_code4 varchar(2), respon_code varchar(6), branch_code varchar(4), org_code text);
create table tb06_unit_basic_his (unit_code text, unit_name varchar(100), Address varchar(60), Telephone text, post_code text, Connector text, unit_atr_code1 text, unit_atr_code2 varchar(2), unit_atr_code3 varchar(2), unit_atr_code4 varchar(2), respon_code varchar(6), branch_code varchar(4), org_code text, his text);
create table tb06_unit_basic_tmp (unit_code text, unit_name varchar(100), Address varchar(60), Telephone text, post_code text, Connector text, unit_atr_code1 text, unit_atr_code2 varchar(2), unit_atr_code3 varchar(2), unit_atr_code4 varchar(2), respon_code varchar(6), branch_code varchar(4), org_code text, email text);
create table tb07_unit (zhlx text, unit_code text, state varchar(2), Total_worker_num numeric, pay_worker_num numeric, last_pay_month text, premon_pay_amount numeric, premon_pay_num numeric, open_date text, Close_date text, nj_card_num text, nj_date text);
create table tb07_unit_his (zhlx text, unit_code text, state varchar(2), Total_worker_num numeric, pay_worker_num numeric, last_pay_month text, premon_pay_amount numeric, premon_pay_num numeric, open_date text, Close_date text, nj_card_num text, nj_date text);
create table tb09_unit_detail0 (zhlx text, unit_code text, pay_amount numeric, pay_date text, pay_month text);
create table tb01_private_basic (pri_account text, id_card_num text, birth_month text, name varchar(8), sex varchar(1), salary numeric, loan_state text, unit_code text);
create table tb02_private (zhlx text, pri_account text, pri_account1 text, name varchar(8), unit_code text, month_pay numeric, surplus_liv numeric, surplus_def numeric, last_pay_month text, total_late_pay numeric, total_draw numeric, state varchar(1), hj_state varchar(1), open_date text, close_code varchar(2), close_date text);
create table tb03_pri_detail (zhlx text, pri_account text, pri_account1 text, pay_month text, ctime text, surplus_liv_hp numeric, surplus_def_hp numeric, extra_amount numeric, summary varchar(3), extra_text text);
create table tb10_day_flow (zhlx text, unit_code text, jfje numeric, dfje numeric, happen_date text, summary text, abstract text);
create table employee (empid varchar(10), pri_account text);
create table department (masterid char(3), deptid char(3), deptname text, dmemo text);
create table deptemp (deptid char(3), empid varchar(10), orderid integer);
create table RPT_BG (operid text, workdate text, zhlx text, pri_account text, name varchar(8), id_card_num text, yjce numeric, ywlx text, zy text);
create table RPT_FC (operid text, workdate text, zhlx text, pri_account text, fcyy text);
create table RPT_ZY (operid text, workdate text, zhlx text, pri_account text, zylx text, out_unit_code text, out_unit_name text);
create table RPT_TQ (operid text, workdate text, zhlx text, pri_account text, name text, id_card_num text, wtr_id text, tqbj numeric, tqyy text, tqfs text, zrzh text);
create table RPT_JCBG (operid text, workdate text, zhlx text, pri_account text, id_card_num text);
create table RPT_BJ (operid text, workdate text, zhlx text, pri_account text, bjyy text, datefrom1 text, dateto1 text, jcbl1 numeric, ybje1 numeric, bjhj1 numeric, datefrom2 text, dateto2 text, jcbl2 numeric, ybje2 numeric, bjhj2 numeric, bjhe numeric);
create table RPT_ZHBG (operid text, workdate text, zhlx text, unit_code text, unit_name text, Address text, post_code text, Connector text, Telephone text, branch_code text, branch_code_new text, org_code text, deptname text);
create table tb02_private_tmp (zhlx text, pri_account text, pri_account1 text, name varchar(8), id_card_num text, unit_code text, state varchar(1), hj_state varchar(1), empid varchar(10), month_pay numeric, gz numeric, jcjs numeric, jcjs2 numeric, jcbl numeric, jcbl2 numeric);

insert into SysParam (ParamID, ParamName, ValueChar) values ('EMPID20', '改empid长度', '2005.7.1');
insert into SysParam (ParamID, ParamName, ValueChar) values ('DelNullEMPID', '删除DeptEmp表中工号为空的记录', '2005.7.10');

insert into CodeTab (flm, dm, dmqz) values ('100', '', '提取原因代码');
insert into CodeTab (flm, dm, dmqz) values ('100', '20', '户口迁出本巿');
insert into CodeTab (flm, dm, dmqz) values ('103', '10', '住房公积金');
insert into CodeTab (flm, dm, dmqz) values ('103', '20', '补充住房公积金');
insert into CodeTab (flm, dm, dmqz) values ('104', '41', '个人开户');
insert into CodeTab (flm, dm, dmqz) values ('200', '1', '正常');
insert into CodeTab (flm, dm, dmqz) values ('201', '1', '内部封存');
insert into CodeTab (flm, dm, dmqz) values ('204', '4', '外省市转入补缴');
insert into CodeTab (flm, dm, dmqz) values ('204', '5', '调整基数补缴');
insert into CodeTab (flm, dm, dmqz) values ('204', '6', '其他');

insert into tabcn values ('tb02_private', '职工个人总帐表');
insert into tabcn values ('employee', '职工工号表');

insert into OperSerial values ('20050301093000000001', '2005-03-01 09:30:00', '54', '用户登录系统,卡号:0012');

insert into tb06_unit_basic values ('001200000205', '岷安测试单位', '岷安市江北路1号', '0000-1234567', '000100', '王五', '1', '10', '40', '1', '0001', '0001', '012345678');
insert into tb07_unit values ('10', '001200000205', '0', 12, 11, '200502', 3300.5, 11, '19990101', '', '', '');
insert into tb01_private_basic values ('001200000105', '110101198001010012', '198001', '张三', '1', 3000, '0', '001200000205');
insert into tb01_private_basic values ('001200000106', '110101198202020024', '198202', '李四', '0', 2800, '0', '001200000205');
insert into tb02_private values ('10', '001200000105', '001200000105', '张三', '001200000205', 300, 1000.25, 2000.5, '200502', 0, 0, '1', '0', '19990101', '', '');
insert into tb02_private values ('10', '001200000106', '001200000106', '李四', '001200000205', 280, 100, 200, '200502', 0, 0, '1', '0', '20000301', '', '');
insert into tb03_pri_detail values ('10', '001200000105', '001200000105', '200502', '20050215', 300, 0, 0, 'F01', '');
insert into employee values ('0012', '001200000105');
insert into department values ('', '001', '财务部', '');
insert into deptemp values ('001', '0012', 1);
insert into deptemp values ('001', '', 2);
insert into RPT_BG values ('20050301093000000001', '20050301', '10', '001200000105', '张三', '110101198001010012', 300, '1', '');
insert into tb03_pri_detail values ('10', '001200000105', '001200000105', '200503', '20050315', 300, 0, 0, '01F01', '');
insert into CodeTab (flm, dm, dmqz) values ('101', '1', '现金');
insert into CodeTab (flm, dm, dmqz) values ('101', '2', '转帐');
insert into CodeTab (flm, dm, dmqz) values ('102', '1', '转入');
insert into CodeTab (flm, dm, dmqz) values ('102', '2', '转出');
insert into CodeTab (flm, dm, dmqz) values ('102', '3', '合并转入');
