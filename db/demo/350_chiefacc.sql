-- Demo rows of chiefacc: a small chart of accounts with its opening balances, a journal, two
-- operation templates, document types, universal documents of the city head centre with their
-- entries (one of them correcting), and the template of the accounting certificate.
INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del) VALUES
  ('ПЛАН', '101', '101', 'Основные средства', 1, 0, 0, 1, 0, 0),
  ('ПЛАН', '101.1', '1', 'Жилые помещения', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '101.3', '3', 'Нежилые помещения', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '201', '201', 'Денежные средства', 1, 0, 0, 1, 0, 0),
  ('ПЛАН', '201.11', '11', 'Денежные средства на лицевых счетах', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '302', '302', 'Расчеты по принятым обязательствам', 1, 1, 0, 1, 0, 0),
  ('ПЛАН', '302.11', '11', 'Расчеты по заработной плате', 0, 1, 0, 1, 1, 0),
  ('ПЛАН', '302.21', '21', 'Расчеты по услугам связи', 0, 1, 0, 1, 0, 0),
  ('ПЛАН', '401.10', '10', 'Доходы текущего финансового года', 0, 1, 0, 1, 0, 0),
  ('ПЛАН', '401.20', '20', 'Расходы текущего финансового года', 0, 0, 0, 1, 0, 0)
ON CONFLICT DO NOTHING;

-- The opening balances of the year: the closing that makes the chart current.
INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg)
SELECT 'ПЛАН', v.Path, DATE '2026-01-01', 1, 20, v.CBC, v.COSGU, v.DebBeg, v.CreBeg
  FROM (VALUES ('201.11', '00201040000000000500', '', 850000, 0),
               ('101.3', '00201040000000000500', '', 1200000, 0),
               ('401.10', '00201040000000000500', '', 0, 2050000)) AS v(Path, CBC, COSGU, DebBeg, CreBeg)
 WHERE NOT EXISTS (SELECT 1 FROM buhost WHERE Plan_Id = 'ПЛАН');

INSERT INTO BUHZHO (Plan_Id, Shifr, Name)
SELECT 'ПЛАН', '1', 'Журнал операций по счету "Касса"'
 WHERE NOT EXISTS (SELECT 1 FROM BUHZHO WHERE Plan_Id = 'ПЛАН');

INSERT INTO buhhoper (Plan_Id, shifr, name, Del)
SELECT 'ПЛАН', v.shifr, v.name, 0
  FROM (VALUES ('ЗП', 'Начисление и выплата заработной платы'), ('СВ', 'Оплата услуг связи'),
               ('РФ', 'Реформация: перенос остатков на расходы')) AS v(shifr, name)
 WHERE NOT EXISTS (SELECT 1 FROM buhhoper WHERE Plan_Id = 'ПЛАН');

INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value, Comm, DebCOSGU, CreCOSGU)
SELECT h.code, 'ПЛАН', v.Deb, v.Cre, v.Sign, v.Value, v.Comm, v.DebCOSGU, v.CreCOSGU
  FROM buhhoper h
  JOIN (VALUES ('ЗП', '401.20', '302.11', NULL, NULL, 'Начислена заработная плата', '211', '211'),
               ('ЗП', '302.11', '201.11', NULL, NULL, 'Выплачена заработная плата', '211', '211'),
               ('СВ', '401.20', '302.21', NULL, NULL, 'Начислено за услуги связи', '221', '221'),
               ('СВ', '302.21', '201.11', NULL, NULL, 'Оплачены услуги связи', '221', '221'),
               ('РФ', '401.10', 'КР', '%', 100, 'Реформация баланса', NULL, NULL)) AS v(shifr, Deb, Cre, Sign, Value, Comm, DebCOSGU, CreCOSGU)
    ON v.shifr = h.shifr
 WHERE h.Plan_Id = 'ПЛАН'
   AND NOT EXISTS (SELECT 1 FROM buhdoper d WHERE d.hcode = h.code);

INSERT INTO reference (code, type, shifr, name, del) VALUES
  (46, 'Документ', 'БС', 'Бухгалтерская справка', 0),
  (47, 'Документ', 'КС', 'Корректирующая справка', 0)
ON CONFLICT DO NOTHING;

-- Universal documents of budget 1 at the city head centre and their entries.
INSERT INTO BUHUNIDOC (KeyDoc, CodeSpr, DateReg, NumDoc, SumDoc, BudCode, Reg, Comm, Place, Shuser, Plan_Id, FlgType) VALUES
  (1, 46, '2026-02-10', 'БС-1', 185000, 1, 20, 'Заработная плата за январь', '01', 'admin', 'ПЛАН', 0),
  (2, 46, '2026-03-05', 'БС-2', 12400.50, 1, 20, 'Услуги связи за февраль', '01', 'admin', 'ПЛАН', 0),
  (3, 47, '2026-03-20', 'КС-1', -2400, 1, 20, 'Исправление КОСГУ по связи', '01', 'admin', 'ПЛАН', 1)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhunidoc', 'keydoc'), (SELECT max(KeyDoc) FROM BUHUNIDOC));

INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, Comm,
                     Sign, Value, BudCode, Reg, DebReg, CreReg, Table_Id, Doc_Id, HTable_Id, HDoc_Id, ZhoCode)
SELECT 'ПЛАН', '01', 'admin', v.DateReg, v.DateDoc, v.NumDoc, v.Deb, v.Cre, '00201040000000000500', v.Cosgu, '00201040000000000500',
       v.Cosgu, v.SumPrv, v.Comm, NULL, NULL, 1, 20, 20, 20, 'unidoc', v.Doc, 'unidoc', v.Doc,
       (SELECT min(Id) FROM BUHZHO WHERE Plan_Id = 'ПЛАН')
  FROM (VALUES (1, DATE '2026-02-10', DATE '2026-02-10', 'БС-1', '401.20', '302.11', '211', 92500::numeric, 'Начислена заработная плата'),
               (1, DATE '2026-02-10', DATE '2026-02-10', 'БС-1', '302.11', '201.11', '211', 92500, 'Выплачена заработная плата'),
               (2, DATE '2026-03-05', DATE '2026-03-05', 'БС-2', '401.20', '302.21', '221', 6200.25, 'Начислено за услуги связи'),
               (2, DATE '2026-03-05', DATE '2026-03-05', 'БС-2', '302.21', '201.11', '221', 6200.25, 'Оплачены услуги связи'),
               (3, DATE '2026-03-01', DATE '2026-02-28', 'БС-2', '401.20', '302.21', '221', -2400, 'Сторно: неверный КОСГУ')) AS v(Doc, DateReg, DateDoc, NumDoc, Deb, Cre, Cosgu, SumPrv, Comm)
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Table_Id = 'unidoc');

-- The certificate's template for the workstation "chiefacc".
INSERT INTO XLReportHdr (Arm, Name, Template)
SELECT 'chiefacc', '05040833 (Бухгалтерская справка)', decode(
    '504b030414000000080000002100615d493a4f0100008f040000130000005b436f6e74656e745f54797065735d2e786d6cad94cb6ec2301045f7fd8a' ||
    'c8db2a317451551581451fcb16a9f4035c7b422c1cdbf20c14febe93f0505b51a0824dac64eedc73c78e3c182d1b972d20a10dbe14fda22732f03a18' ||
    'eba7a5789f3ce777224352de28173c9462052846c3abc1641501336ef6588a9a28de4b89ba864661112278ae5421358af8354d65547aa6a6206f7abd' ||
    '5ba98327f09453eb21868347a8d4dc51f6b4e4cfeb20091c8aec612d6c59a550313aab15715d2ebcf945c93784823b3b0dd636e2350b84dc4b682b7f' ||
    '03367dafbc33c91ac8c62ad18b6a58254dd0e314224ad617875df6c40c556535b0c7bce19602da40064c1ed9121259d8653ec8d621c1ffe1db3d6abb' ||
    '4f242e9d445a39c0b347c5984019ac01a871c5daf40899f87f82f5b37f36bfb33902fc0c69f611c2ecd2c3b66bd128eb4fe0776294dd72fed43f83ec' ||
    'fc8f1d79ad1298374a7c0d5cfce4bf7b6f73c8ee3e197e01504b030414000000080000002100f29f49dae90000004b0200000b0000005f72656c732f' ||
    '2e72656c73ad92c14ec3300c40ef7c45e4fb9a6e4808a1a5bb20a4dd26343ec0246e1bb58da3c483eeef8990400c8d69078e71ece767cbebcd3c8dea' ||
    '8d52f61c0c2cab1a1405cbce87cec0cbfe69710f2a0b068723073270a40c9be666fd4c234aa9c9bd8f591548c8067a91f8a075b63d4d982b8e14ca4f' ||
    'cb694229cfd4e98876c08ef4aaaeef74fac980e684a9b6ce40daba25a8fd31d2356c6e5b6fe991ed61a220675afcca28644c1d898179d4ef9c8657e6' ||
    'a12a50d0e75d56d7bbfc3da79e48d0a1a0b69c681153a94ee2cb5abf751cdb5d09e7cf8c4b42b7ffb91c9a85822377590963fc32d22737d07c00504b' ||
    '03041400000008000000210044755bf0e8000000b90200001a000000786c2f5f72656c732f776f726b626f6f6b2e786d6c2e72656c73ad92c16ac330' ||
    '1044effd0ab1f75a76124a29917329855cdbf40384b4b64c6c4968b769fdf711094d1d08a1079fc48cd89907bbebcdcfd08b0326ea825750152508f4' ||
    '26d8ceb70a3e776f8fcf2088b5b7ba0f1e158c48b0a91fd6efd86bce33e4ba4822877852e098e38b94641c0e9a8a10d1e79f26a4417396a995519bbd' ||
    '6e512ecaf249a66906d45799626b15a4adad40ecc688ffc90e4dd3197c0de66b40cf372ae477487b72889c43756a91155c2c92a7a72a722ac8db308b' ||
    '396138cfe21fc8499ecdbb0ccb391988c73e2ff40271d6f7ea57b3d63b9dd07e70cad736a598dabf30f2eae2ea23504b030414000000080000002100' ||
    'd502c86f2e020000f206000018000000786c2f776f726b7368656574732f7368656574312e786d6c8d554d8fdb2010bdf75720ee8dbf136f647bb5bb' ||
    'd9243d54aafa7926368ed1da600149b6ffbe40b22926b4da8b05bc796f8637f6b8b87f1d7a70c45c10464b18cd420830ad5943e8be843fbeaf3fe610' ||
    '088968837a4671097f6301efab0fc589f117d1612c8112a0a2849d94e3320844dde10189191b315548cbf880a4daf27d20468e516348431fc461380f' ||
    '0644283c2b2cf97b3458db921aaf587d18309567118e7b2455f9a223a38055d11085e9fb008edb123e44cb6d14c2a02a4cea9f049f84b50612edbee1' ||
    '1ed71237ca0008f4cd768cbd68f0933a32d4e086bb36557de1a0c12d3af4f22b3b6d31d9775289649a52b35e9827180835ca037a2d61ac32904676ea' ||
    '249a2da2f02e596410d40721d9f0eb025ce867627221265762327f1731bd10f3bf19d3ff118373c5e6762b245155707602dc942e46a49b1c2d736570' ||
    'ad0f1ff4a9c1d48db5edc72a2c82a396b9446c6c2cba628152bd4ac75ee9d822c68ea88d25536c6b63a93f61e24bb8492c62e688dad8dc2f9a7a6f91' ||
    'de18b4f0d3332f3db388b963828ddd39f5da5814fa332ebc191737053bda8fb71151340d79f284382d5c79429c4e3e7b42d269c8da13e2b46ee30999' ||
    '3b6e7942fed1a5dceb596e339d363d4e40c7cb271b8c9d4f6735011d8b9f27a063ee7a023ab66e26a063e87602667e13d420f5ce82d0e63a1eafa6a8' ||
    '6b6f600d9c11edf167c4f7840ad0e35691c299ea103fcf55b3966c342bf59aef985423ec6dd7a99f0be67aa7bed89631f9b6d1a3edfabbaafe00504b' ||
    '0304140000000800000021006c107a886f0100007f0200000f000000786c2f776f726b626f6f6b2e786d6c8d91cb4ec3301045f77c8519750b79a88d' ||
    'daaa09e2299010205160894c3c692c1c3bb21d52fe9e714a80ee5879ee64e6e8cecdea64db28f681d649a373488e6360a84b23a4dee4f0b4be3a9a03' ||
    '739e6bc195d198c3273a38290e56bdb1ef6fc6bc33dad72e87dafb761945aeacb1e1eed8b4a8e94b656cc33d49bb895c6b910b5723fa4645691c6751' ||
    'c3a5861d6169ffc33055254bbc3065d7a0f63b8845c53db977b56c1d14ab4a2a7cde1dc478dbdef1866c6f1530c59dbf14d2a3c8614ad2f4b8d7b05d' ||
    '7bd64915c42c9e4154fc1cf96099c08a77caafc9da48a7b8d2699a6661324c3d4becddef52906cfb22b5307d0ee99492fd1c553203d60ff58b14bea6' ||
    '46162f7e7ad72837b5cf6191657180477fe8437ee3cbf470dc63a813fa4fe1bd21ff54dba5a4c2de8864208c6b7486d4284228fbea1b75ebfcabe57a' ||
    '8350eca88793d3c97c39b99ecc57d19ff1624f11aae4aaa498c2333848a7b36401acea943aa7debdbe357c7016dc8c11155f504b0304140000000800' ||
    '00002100789c2bd1ce010000f103000014000000786c2f736861726564537472696e67732e786d6c7553cd6ed34010bef314abbd1387165040b61b35' ||
    '1512020152e1014cbc2416d9b5f1ae2b505409b5944b2f292d0805b521fc9c7181a040dbf4153ebf024fc2a4e54f5de7e6f9fec63363bb0b8f6587ad' ||
    '885447b1f2f8854a9533a19a7118a996c7efddbd76bec69936810a834eac84c79f08cd17fc73aed6869155698fb78d49ae3a8e6eb6850c74254e8422' ||
    'e6419ccac05099b61c9da42208755b08233bce5cb57ad99141a4386bc699321e9fbbc259a6a2479968fc066adc7775e4bbc6efd66f0552acba8ef15d' ||
    '670a9dc2e86382afc5a685bfc62e7659b77e5da955c64836c080ca1b4962677cc0a4788a43e40cc79830ec91fc3d76ceeaaa97aa176bf3f396fdaf67' ||
    '80bdb364b77efb6112db2db7a8c1476ca38737788797788b2105f4f089d1c380ca1e5e4c013b6f293062d9a476e40ef2620d79b9c392ff7cf6ca4a18' ||
    '4e778911ede21b721c618c1123e8f804ca8be7048c4bda8eb04f8ab592d36ca1cfa689a702fbddd0a7e01129c6b3ed3ffe494a0286c53a1deeb064ec' ||
    '9bda54429a3c152d6bf8135265328c9be55c2396b29c5912f767128dc5c68cb8d43ec01f62a669399377d215fbcedb38a0eb7cc651b189ef0cfbc57a' ||
    'b1812f041dd086e852f607b098b5ff8b71e89ff57f01504b0304140000000800000021003fd8ef21b1050000531b000013000000786c2f7468656d65' ||
    '2f7468656d65312e786d6ced594d8fd34618bef32b46be83e3c40ed91559b4c926d0c2c26a3750719cd8137bc8d863cd4c76c9ad8263a54a5569d54b' ||
    'a5de7aa8da2281d40bfd35db52b554e22ff4f54792f166b26461ab16410e8967fcbcdf1f7ec7b972f541ccd0211192f2a46d39976a162289cf039a84' ||
    '6debcea07fb16521a9701260c613d2b6a6445a57b72e5cc19b2a223141409ec84ddcb622a5d24ddb963e6c637989a724817b232e62ac6029423b10f8' ||
    '08d8c6ccaed76a4d3bc634b1508263e07a7b34a23e41838ca5b53563de63f09528996df84c1cf8b9449d22c7066327fb9153d965021d62d6b6404ec0' ||
    '8f06e481b210c352c18db655cb3f96bd75c59e1331b58256a3ebe79f92ae2408c6f59c4e84c339a1d377372eefccf9d70bfecbb85eafd7ed39737e39' ||
    '00fb3e58ea2c61dd7ecbe9cc786aa0e2729977b7e6d5dc2a5ee3df58c26f743a1d6fa3826f2cf0ee12be556bbadbf50ade5de0bd65fd3bdbdd6eb382' ||
    'f716f8e612be7f79a3e956f139286234192fa1b378ce2333878c38bb6e84b700de9a25c002656bd955d0276a55aec5f83e177d00e4c1c58a26484d53' ||
    '32c23ee0ba381e0a8a3301789360ed4eb1e5cba5ad4c1692bea0a96a5b1fa7182a620179f5fcc757cf9fa257cf9f1c3f7c76fcf097e3478f8e1ffe6c' ||
    '20bc8e9350277cf9fd177f7ffb29faebe9772f1f7f65c64b1dfffb4f9ffdf6eb9766a0d2812fbe7ef2c7b3272fbef9fccf1f1e1be0db020f75f880c6' ||
    '44a25be408edf3186c3308204371368a4184698502478034007b2aaa006f4d3133e13aa4eabcbb021a8009786d72bfa2eb4124268a1a8037a2b802dc' ||
    'e59c75b8309a732393a59b334942b37031d171fb181f9a64774f84b637492193a9896537221535f718441b8724210a65f7f8981003d93d4a2b7edda5' ||
    'bee0928f14ba47510753a34b0674a8cc44d7690c71999a148450577cb37b17753833b1df2187552414046626968455dc780d4f148e8d1ae398e9c89b' ||
    '584526250fa6c2af385c2a8874481847bd804869a2b92da615756f60e844c6b0efb2695c450a45c726e44dccb98edce1e36e84e3d4a8334d221dfb91' ||
    '1c438a62b4c79551095ead906c0d71c0c9ca70dfa5449dadacefd030322748766722caae5de9bf314d4e6bc68c4237fed08c67f06d7834994ae2640b' ||
    '5e857b071bef0e9e247b0472fd43dffdd077dfc7bebbaa96d7edb68b066beb7371ce2f5e39248f2863076acac84d99b766094a077dd8cc1739d17c26' ||
    '4f23b82cc55570a1c0f935125c7d42557410e114c438b9845096ac4389522ee12460ade49d1f2729189fef79b33320a0b1dae541b1ddd0cf867336f9' ||
    '2a94baa046c6605d618dcb6f27cc29806b4a733cb334ef5469b6e64da80684b383bfd3ac17a22163302341e6f782c12c2ce71e2219e1809431728c86' ||
    '388d35ddd67abdd734691b8db793b64e907471ee0a71de3944a9b614257bb91c59525da123d0caab7b16f271dab6463049c1659c023f993520ccc2a4' ||
    '6df9aa34e5b5c57cd260735a3ab595065744a442aa1d2ca3822abf357b75922cf4af7b6ee687f331c0d08dd6d3a2d172fe432dec93a125a311f1d58a' ||
    '9dc5b2bcc7278a8883283842433611fb18f4768bec0aa88467467db61050a16e9978d5ca2fabe0e42b9ab23a304b235cf6a49616fb029e5fcf75c857' ||
    '9a7af60adddfd094c6399ae2bdbfa664990b636b23c80f543006088cb21c6d5b5ca88843174a23eaf7050c0eb92cd00b4159642a2196bd6fce742587' ||
    '8bbe55f0289a5c18a97d1a2241a1d3a94810b2a74a3b5fc3cca9ebcfd719a3b2cfccd59569f13b2487840db2ea6d66f65b289a7593d21139ee64d06c' ||
    '53750dc3feff78f271574c3ea78f070b41ee596611576bfadaa360e3ed5438e3a3b66eb6b8eeadfda84de1f081b22f68dc54f86c31df0ef83e441fcd' ||
    '274a048978b15596df7c73083ab734e33256ffee18b508416b45bccf73f8d49cdd58e1ecd3c5bdb9b33d83afbdd35d6d2f97a8ad1d64f2d5d21f4f7c' ||
    '781f64efc04169c2942cde263d80a36677f69701f0b117a45b17fe01504b03041400000008000000210030192bd5aa0100001b0400000d000000786c' ||
    '2f7374796c65732e786d6cbd93c16adc301086ef7d0aa17ba2b5a1a129b673282c049a50c8067a956dd92b1849461a2feb3e7d4796eddd8596400fbd' ||
    '58a37f66be9991a5e2e96c809d940fdad99267f73bce946d5cab6d5ff2f7c3feee0b6701a56d2538ab4a3ea9c09faa4f45c009d4db51296444b0a1e4' ||
    '47c4e1ab10a1392a23c3bd1b94254fe7bc91485bdf8b307825db10930c887cb77b10466acbaba27316036bdc68b1e4f9225445f8c54e12a8ad8c8baa' ||
    '681c38cf90f0d4c7ac5869548af82641d75e47b19346c394e43c0a73474b9cd1d6f9288a54217d6bf13f6acd4ba0240d703b2c0955314844e5ed9e36' ||
    '6cb10fd340e52d1d7cc2cc711f44f75e4e59fef92a615ea86eed7c4b3f7aad9cf155aa0a501d5282d7fd31aee806119d88ce90d16ad93b2b2122d78c' ||
    'c5206ca300dee26df8d9ddb0cf1db3a3d91b7c6e4b4ed72a4ebf9ad4d062264cda44fe352db1afb0f93f61d9b9dbf87fcbce3ece66721860dabb34df' ||
    'daebd6e6dcf4cd016c2a8b77a7e4aff129c015b01e35a0b67f189e98edf932f7ec4559d38bbba9428c567572043c6cce925fec17d5ead13c6e513ff4' ||
    'c9e11275b1bfc7bf9e3dcc1d5c9e75f51b504b030414000000080000002100740ba42a250100005002000011000000646f6350726f70732f636f7265' ||
    '2e786d6c9d92cd6ac3301084ef7d0aa3bb2ddb29c108db81b6e4d440a12e2dbd096993885a3f486a1dbf7d65c77112c829c7d5cc7e3bbba85c1d641b' ||
    'fd817542ab0a65498a22504c73a17615fa68d6718122e7a9e2b4d50a2ad48343abfaa16486306de1cd6a03d60b705100294798a9d0de7b4330766c0f' ||
    '92ba24385410b7da4aea436977d850f6437780f3345d62099e72ea291e80b199896842723623cdaf6d470067185a90a0bcc35992e1b3d78395ee66c3' ||
    'a85c38a5f0bd819bd69338bb0f4eccc6aeeb926e315a43fe0c7f6d5edfc75563a18653314075c9196116a8d7b62ef165110ed752e737e1c45b01fca9' ||
    '0ffa8db76991631ff0280420c7b827e573f1fcd2ac519da7f932cef2382b9ab4208f05498bef61e455ff1928a72177134f8063eeeb4f50ff03504b03' ||
    '0414000000080000002100c222a41f930100009103000010000000646f6350726f70732f6170702e786d6cad53c16edb300cbdef2b0cdd1b3941310c' ||
    '81ac624837f4d06dc19276c78195e958a82c19226b24fbfac936e2baebb0c3509d1ec987a727925257c7c6651d46b2c11762b9c84586de84d2fa4321' ||
    'eef69f2f3e888c187c092e782cc409495ce9776a1b438b912d5296143c15a2666ed75292a9b1015aa4b24f952ac4063885f12043555983d7c13c35e8' ||
    '59aef2fcbdc423a32fb1bc682741312aae3bfe5fd13298de1fddef4f6dd2d3ea63db3a6b80d323f5176b62a05071f6e968d029392faa24b443f3142d' ||
    '9f74aee43c543b030e37495857e008957c4ea81b84be675bb091b4ea78dda1e11033b2bf52d72e45f60084bd9d4274102d7816236d0c06ec5ae2a87f' ||
    '84f8483522939253728073ee1cdb4bbd1c0809fc93386a7d8506cbec3bf803bec115727a6bc22fbbb0b7ec90be555b88fc97a6ace64d193c8899cb5d' ||
    'df82e5dcdf846e897fc6defe2bf7671f7fdcbc094d0b3e4d504ee8d6fa47ba6bf7e11a18cff37c9954bb1a22966905a6794f0975935c47d7f337756f' ||
    'a53c735e17faedbb1f7f985eae16793ac3d29d734a3e7f26fd1b504b0102000014000000080000002100615d493a4f0100008f040000130000000000' ||
    '0000010000000000000000005b436f6e74656e745f54797065735d2e786d6c504b0102000014000000080000002100f29f49dae90000004b0200000b' ||
    '00000000000000010000000000800100005f72656c732f2e72656c73504b010200001400000008000000210044755bf0e8000000b90200001a000000' ||
    '0000000001000000000092020000786c2f5f72656c732f776f726b626f6f6b2e786d6c2e72656c73504b0102000014000000080000002100d502c86f' ||
    '2e020000f20600001800000000000000010000000000b2030000786c2f776f726b7368656574732f7368656574312e786d6c504b0102000014000000' ||
    '0800000021006c107a886f0100007f0200000f0000000000000001000000000016060000786c2f776f726b626f6f6b2e786d6c504b01020000140000' ||
    '00080000002100789c2bd1ce010000f10300001400000000000000010000000000b2070000786c2f736861726564537472696e67732e786d6c504b01' ||
    '020000140000000800000021003fd8ef21b1050000531b00001300000000000000010000000000b2090000786c2f7468656d652f7468656d65312e78' ||
    '6d6c504b010200001400000008000000210030192bd5aa0100001b0400000d00000000000000010000000000940f0000786c2f7374796c65732e786d' ||
    '6c504b0102000014000000080000002100740ba42a2501000050020000110000000000000001000000000069110000646f6350726f70732f636f7265' ||
    '2e786d6c504b0102000014000000080000002100c222a41f93010000910300001000000000000000010000000000bd120000646f6350726f70732f61' ||
    '70702e786d6c504b0506000000000a000a00800200007e1400000000', 'hex')
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'chiefacc' AND Name = '05040833 (Бухгалтерская справка)');

-- The chief accountant's own workplace with its journal-orders and statement.
INSERT INTO wrkplace (place, name, GrpPlace)
SELECT '13', 'Главный бухгалтер', 'СЧЕТА'
 WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE place = '13');

INSERT INTO buhorved (shifr, name, type, place, Filter)
SELECT v.shifr, v.name, v.type, '13', v.Filter
  FROM (VALUES ('1', 'Журнал-ордер по счету 201.11', 1, '201.11'), ('2', 'Журнал-ордер по расчетам', 1, '302'),
               ('1', 'Ведомость по расходам', 0, '401.20')) AS v(shifr, name, type, Filter)
 WHERE NOT EXISTS (SELECT 1 FROM buhorved WHERE place = '13');

-- The opening balances' closing marker and its history row; a balance and an entry left behind
-- by an account removed from the chart, for the chief accountant's checks.
INSERT INTO buhost (Plan_Id, Path, DateClose)
SELECT 'ПЛАН', '_', DATE '2026-01-01'
 WHERE NOT EXISTS (SELECT 1 FROM buhost WHERE Plan_Id = 'ПЛАН' AND Path = '_' AND DateClose = DATE '2026-01-01');
INSERT INTO BuhPlanHst (Plan_Id, DateClose, Del, ExeId, UserID, ChgDate)
SELECT 'ПЛАН', DATE '2026-01-01', 1, NULL, 1, TIMESTAMP '2025-12-31 18:30:00'
 WHERE NOT EXISTS (SELECT 1 FROM BuhPlanHst WHERE Plan_Id = 'ПЛАН');
INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg)
SELECT 'ПЛАН', '209.30', DATE '2026-01-01', 1, 20, '00201040000000000500', '', 1500, 0
 WHERE NOT EXISTS (SELECT 1 FROM buhost WHERE Plan_Id = 'ПЛАН' AND Path = '209.30');
INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, CreCBC, SumPrv, Comm, BudCode, Reg, DebReg,
                     CreReg, ZhoCode)
SELECT 'ПЛАН', '13', 'admin', DATE '2026-01-20', DATE '2026-01-20', 'Р-7', '209.30', '303.05', '00201040000000000500',
       '00201040000000000500', 1500, 'Возмещение по удаленному счету', 1, 20, 20, 20, (SELECT min(Id) FROM BUHZHO WHERE Plan_Id = 'ПЛАН')
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Plan_Id = 'ПЛАН' AND Deb = '209.30');

-- The administrator decides which users change which centres' rows.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (350, 'АРМ "Итогар"', '', 0, NULL, NULL, 1),
  (351, 'Изменение доступов к ЦОУ', 'АРМ "Итогар"', 2, 'Нет;Да', 'Нет', 0)
ON CONFLICT DO NOTHING;
INSERT INTO UsrRights (usr, defcode, value)
SELECT 1, 351, 'Да' WHERE NOT EXISTS (SELECT 1 FROM UsrRights WHERE usr = 1 AND defcode = 351);
