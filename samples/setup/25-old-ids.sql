-- Three taxpayers of the agent still registered with the old 15-digit resident ID numbers, as the ID-number tool
-- finds them: 孙建国 (1958, man), 周秀英 (1962, woman) and 吴海涛 (1971, man). csny as in 20-taxpayers.sql.

INSERT INTO tax_nsr (nsrid, zzlx, zzhm, xm, gh, xb, gj, sfgy, nsrzt, lxdz, lxdh, gzdw, csny, sfcjlsgl, dzyx, bz,
                     bmid) VALUES
    (31, '201', '110105580312123', '孙建国', '0031', '1', '156', 1, 0, '', '13910000031', '北京示例科技有限公司', 21256, 0, '', '', '1'),
    (32, '201', '310104620825064', '周秀英', '0032', '2', '156', 1, 0, '', '', '北京示例科技有限公司', 22883, 0, '', '', '2'),
    (33, '201', '440305710601157', '吴海涛', '0033', '1', '156', 1, 0, '', '13910000033', '北京示例科技有限公司', 26085, 0, '', '', '2');
