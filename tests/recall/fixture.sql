-- A small world where every figure of the recall pack is known by hand (keys from 7,000,000,000 and a
-- slaughter day of its own, so the demo rows never join in).
-- Lot 1 (250 kg of carcasses) gave quarters Q1 60 in stock, Q2 55 shipped, Q3 50 consumed and Q5 40
-- held: 205 kg, 45 kg unexplained. Lot 2 (100 kg) gave Q4 45, which no box of the pack comes from.
-- Reception 7001 (32 kg) gave R1 30, consumed: 2 kg unexplained. Q3 and R1 went into deboning order
-- 7002, which made B1 20 (the locked document's box) and B2 25 in stock, both printed on 11/01. Offal M1
-- 10 was made on the slaughter day. Boneless N 15, in stock, slaughtered on 11/01, was made in order 7004,
-- which weighed nothing: it traces back through the boxes printed that day, so to lot 1 through Q3.
-- Two boxes were reversed: R2 2.5 kg of the reception (first generation: the balance shows it apart)
-- and B3 18 kg of order 7002 (traced through the order as B1 and B2).
INSERT INTO quila_pec.propriedade_rural (id_propriedade_rural, nome, cidade, uf)
    VALUES (7001, 'Fazenda Teste', 'Cuiabá', 'MT');
INSERT INTO quila_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_propriedade_rural)
    VALUES (7001, 1, 7001);
INSERT INTO quila_pec.lote_abate (id_lote_abate, codigo_empresa, data, sequencia, id_ordem_compra_gado)
    VALUES (7001, 1, timestamp '2030-01-10', 1, 7001), (7002, 1, timestamp '2030-01-10', 2, 7001);
INSERT INTO quila_pec.registro_abate (id_registro_abate, id_lote_abate) VALUES (7001, 7001), (7002, 7002);
INSERT INTO quila_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso)
    VALUES (7001, 7001, 120), (7002, 7001, 130), (7003, 7002, 100);

INSERT INTO quila_ven.entidade (id_entidade, codigo_entidade, nome) VALUES (7001, 97001, 'Frigorífico Teste');
INSERT INTO quila_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, data_recepcao, id_entidade)
    VALUES (7001, 1, timestamp '2030-01-09 07:00', 7001);
INSERT INTO quila_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, sif)
    VALUES (7001, 7001, '9999');
INSERT INTO quila_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto,
                                             quantidade, peso, id_recepcao_item_rastreado)
    VALUES (7001, 7001, 7, 1, 32, 7001);

INSERT INTO quila_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, descricao, data_programacao, id_linha_producao)
    VALUES (7001, 1, 'Quarteio', timestamp '2030-01-10', 1),
           (7002, 1, 'Desossa', timestamp '2030-01-11', 1),
           (7003, 1, 'Miúdos', timestamp '2030-01-10', 1),
           (7004, 1, 'Desossa sem pesagem', timestamp '2030-01-12', 1);
INSERT INTO quila_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, data)
    VALUES (7001, 7001, timestamp '2030-01-10'), (7002, 7002, timestamp '2030-01-11'),
           (7003, 7003, timestamp '2030-01-10'), (7004, 7004, timestamp '2030-01-12');

INSERT INTO quila_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, data_emissao)
    VALUES (7001, 1, 2, timestamp '2030-01-12');
INSERT INTO quila_ven.item_pedido (id_item_pedido, sequencial_pedido, sequencial_produto, quantidade, peso)
    VALUES (7001, 7001, 7, 1, 55);
INSERT INTO quila_ven.item_pedido_lote (id_item_pedido_lote, id_item_pedido, peso, data_movimentacao)
    VALUES (7001, 7001, 55, timestamp '2030-01-13 09:00');
INSERT INTO quila_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, sequencial_pedido,
                                  codigo_cliente, data_emissao)
    VALUES (7001, 1, 77001, '1', 7001, 2, timestamp '2030-01-13 10:00');

INSERT INTO quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado,
                                    id_tabela_pcp, peso, data_abate, data_producao, data_etiqueta,
                                    id_item_recepcao_produto, id_item_pedido_lote, expedido)
    VALUES (7000000001, '7700000001', 7, 102, 7001, 60, '2030-01-10', '2030-01-10', '2030-01-10 08:00', NULL, NULL, 0),
           (7000000002, '7700000002', 7, 102, 7001, 55, '2030-01-10', '2030-01-10', '2030-01-10 08:00', NULL, 7001, 1),
           (7000000003, '7700000003', 7, 102, 7001, 50, '2030-01-10', '2030-01-10', '2030-01-10 08:00', NULL, NULL, 0),
           (7000000004, '7700000004', 8, 102, 7001, 45, '2030-01-10', '2030-01-10', '2030-01-10 08:00', NULL, NULL, 0),
           (7000000005, '7700000005', 8, 102, 7001, 40, '2030-01-10', '2030-01-10', '2030-01-10 08:00', NULL, NULL, 0),
           (7000000006, '7700000006', 7, 102, NULL, 30, '2030-01-09', '2030-01-09', '2030-01-09 07:00', 7001, NULL, 0),
           (7000000011, '7700000011', 4, 102, 7002, 20, '2030-01-10', '2030-01-11', '2030-01-11 12:00', NULL, NULL, 0),
           (7000000012, '7700000012', 4, 102, 7002, 25, '2030-01-10', '2030-01-11', '2030-01-11 12:00', NULL, NULL, 0),
           (7000000021, '7700000021', 9, 102, 7003, 10, '2030-01-10', '2030-01-10', '2030-01-10 09:00', NULL, NULL, 0),
           (7000000013, '7700000013', 4, 102, 7004, 15, '2030-01-11', '2030-01-12', '2030-01-12 12:00', NULL, NULL, 0);
UPDATE quila_pcp.lote_entrada SET data_impressa = timestamp '2030-01-11'
 WHERE id_lote_entrada IN (7000000011, 7000000012);
INSERT INTO quila_pcp.quarteio (id_quarteio, id_lote_entrada, id_tabela_pcp, id_registro_abate, banda, peso)
    VALUES (7001, 7000000001, 7001, 7001, 1, 60), (7002, 7000000002, 7001, 7001, 2, 55),
           (7003, 7000000003, 7001, 7001, 1, 50), (7004, 7000000004, 7001, 7002, 1, 45),
           (7005, 7000000005, 7001, 7001, 2, 40);
INSERT INTO quila_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, id_ordem_producao, peso, data_movimento)
    VALUES (7001, 7000000003, 7002, 50, timestamp '2030-01-11 10:00'),
           (7002, 7000000006, 7002, 30, timestamp '2030-01-11 10:05');
INSERT INTO quila_pcp.motivo_estorno_producao (id_motivo_estorno, descricao) VALUES (7001, 'Peso incorreto');
INSERT INTO quila_pcp.lote_entrada_estorno (id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado,
                                            id_tabela_pcp, peso, data_abate, data_producao, data_etiqueta,
                                            data_impressa, id_item_recepcao_produto, data_estorno, usuario_estorno,
                                            id_motivo_estorno)
    VALUES (7000000007, '7700000007', 7, 102, NULL, 2.5, '2030-01-09', '2030-01-09', '2030-01-09 07:00', NULL, 7001,
            '2030-01-09 09:30', 'LUCIANA.PRADO', 7001),
           (7000000016, '7700000016', 4, 102, 7002, 18, '2030-01-10', '2030-01-11', '2030-01-11 12:00', '2030-01-11',
            NULL, '2030-01-11 15:00', 'LUCIANA.PRADO', 7001);
