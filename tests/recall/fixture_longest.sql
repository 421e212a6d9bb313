-- The recall pack with the longest values the schema allows, for its printed summary: a company,
-- farm, supplier and customer of 100-character names, codes, orders and invoices of 18 digits and
-- boxes of the largest weight a label holds (999,999,999.999 kg). Lot 999999999999999999 (two carcasses
-- of that weight) gave quarters Q1 in stock, Q2 shipped and Q3 consumed; a reception of that weight gave
-- R1, consumed; Q3 and R1 went into order 7102, which made B1, which the lock document holds.
INSERT INTO quila_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, sif, cidade, uf)
    VALUES (91, 'Companhia Brasileira de Industrialização e Comércio de Carnes Bovinas e Derivados do Centro-Oeste SA',
            'Longa', '99.999.999/0001-91', '9999999999', 'Campo Grande', 'MS');
INSERT INTO quila_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome)
    VALUES (9101, 91, 'Expedição de Produtos Congelados e Resfriados de Exportação.');
INSERT INTO quila_pec.propriedade_rural (id_propriedade_rural, nome, cidade, uf)
    VALUES (7101, 'Agropecuária Fazendas Reunidas Santa Terezinha do Vale do Rio Pardo e das Cabeceiras do Taquari Ltda',
            'São Sebastião do Paraíso das Cabeceiras do Alto Araguaia Sul', 'MT');
INSERT INTO quila_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_propriedade_rural)
    VALUES (7101, 91, 7101);
INSERT INTO quila_pec.lote_abate (id_lote_abate, codigo_empresa, data, sequencia, id_ordem_compra_gado)
    VALUES (7101, 91, timestamp '2031-03-10', 999999999999999999, 7101);
INSERT INTO quila_pec.registro_abate (id_registro_abate, id_lote_abate) VALUES (7101, 7101);
INSERT INTO quila_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso)
    VALUES (7101, 7101, 999999999.999), (7102, 7101, 999999999.999);

INSERT INTO quila_ven.entidade (id_entidade, codigo_entidade, nome)
    VALUES (7101, 999999999999999996,
            'Cooperativa Agroindustrial dos Produtores Rurais de Carnes Nobres do Pantanal Sul-Mato-Grossense 001');
INSERT INTO quila_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, data_recepcao, id_entidade)
    VALUES (7101, 91, timestamp '2031-03-09 07:00', 7101);
INSERT INTO quila_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, sif)
    VALUES (7101, 7101, '9999999999');
INSERT INTO quila_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto,
                                             quantidade, peso, id_recepcao_item_rastreado)
    VALUES (7101, 7101, 7, 1, 999999999.999, 7101);

INSERT INTO quila_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, descricao, data_programacao, id_linha_producao)
    VALUES (7101, 91, 'Quarteio', timestamp '2031-03-10', 1), (7102, 91, 'Desossa', timestamp '2031-03-11', 1);
INSERT INTO quila_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, data)
    VALUES (7101, 7101, timestamp '2031-03-10'), (7102, 7102, timestamp '2031-03-11');

INSERT INTO quila_fin.cliente (codigo_cliente, razao_social)
    VALUES (999999999999999999,
            'Distribuidora Atacadista Internacional de Carnes Frigorificadas e Produtos Alimentícios do Brasil SA');
INSERT INTO quila_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, data_emissao)
    VALUES (999999999999999998, 91, 999999999999999999, timestamp '2031-03-12');
INSERT INTO quila_ven.item_pedido (id_item_pedido, sequencial_pedido, sequencial_produto, quantidade, peso)
    VALUES (7101, 999999999999999998, 7, 1, 999999999.999);
INSERT INTO quila_ven.item_pedido_lote (id_item_pedido_lote, id_item_pedido, peso, data_movimentacao)
    VALUES (7101, 7101, 999999999.999, timestamp '2031-03-12 23:59:59');
INSERT INTO quila_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, sequencial_pedido,
                                  codigo_cliente, data_emissao)
    VALUES (7101, 91, 999999999999999997, '1', 999999999999999998, 999999999999999999,
            timestamp '2031-03-13 10:00');

INSERT INTO quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado,
                                    id_tabela_pcp, peso, data_abate, data_producao, data_etiqueta,
                                    id_item_recepcao_produto, id_item_pedido_lote, expedido)
    VALUES (7100000001, '999999999999999999999999999901', 7, 9101, 7101, 999999999.999, '2031-03-10', '2031-03-10',
            '2031-03-10 08:00', NULL, NULL, 0),
           (7100000002, '999999999999999999999999999902', 7, 9101, 7101, 999999999.999, '2031-03-10', '2031-03-10',
            '2031-03-10 08:00', NULL, 7101, 1),
           (7100000003, '999999999999999999999999999903', 7, 9101, 7101, 999999999.999, '2031-03-10', '2031-03-10',
            '2031-03-10 08:00', NULL, NULL, 0),
           (7100000006, '999999999999999999999999999906', 7, 9101, NULL, 999999999.999, '2031-03-09', '2031-03-09',
            '2031-03-09 07:00', 7101, NULL, 0),
           (7100000011, '999999999999999999999999999911', 4, 9101, 7102, 999999999.999, '2031-03-10', '2031-03-11',
            '2031-03-11 12:00', NULL, NULL, 0);
UPDATE quila_pcp.lote_entrada SET data_impressa = timestamp '2031-03-11' WHERE id_lote_entrada = 7100000011;
INSERT INTO quila_pcp.quarteio (id_quarteio, id_lote_entrada, id_tabela_pcp, id_registro_abate, banda, peso)
    VALUES (7101, 7100000001, 7101, 7101, 1, 999999999.999), (7102, 7100000002, 7101, 7101, 2, 999999999.999),
           (7103, 7100000003, 7101, 7101, 1, 999999999.999);
INSERT INTO quila_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, id_ordem_producao, peso, data_movimento)
    VALUES (7101, 7100000003, 7102, 999999999.999, timestamp '2031-03-11 10:00'),
           (7102, 7100000006, 7102, 999999999.999, timestamp '2031-03-11 10:05');

-- The lock document of B1, as the lock command leaves it, with the longest number it may have.
INSERT INTO quila_pcp.bloqueio_lote_entrada (id_bloqueio_lote_entrada, codigo_empresa, id_setor_industria,
                                             id_motivo_bloqueio, numero_documento, usuario_bloqueio, data_bloqueio)
    VALUES (7101, 91, 1, 1,
            'RECALL-2031/000000000000000001 Investigação de contaminação cruzada na linha de desossa número 007-A',
            'MARIA.SOUZA', timestamp '2031-03-14 08:00');
INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado,
                                                  data_operacao, usuario, id_bloqueio_lote_entrada)
    VALUES (7100000011, 1, 1, 1, timestamp '2031-03-14 08:00', 'MARIA.SOUZA', 7101);
