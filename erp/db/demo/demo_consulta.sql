-- Boxes to try the label inquiry on (run after demo.sql; psql variable :labels as there).
--
-- They lie in warehouse 102 of company 1, with cold rooms and addresses of their own; their keys
-- start at 9,000,000,000, beyond any key the bulk demo derives from its label numbers (lock documents
-- and history rows take theirs from the sequences, as the screens do). Box numbers:
--   9900000001  a bone-in quarter with a long history: production, reversal of a box printed with the
--               same number, lock and unlock many times (more with --labels), quarter
--               disqualifications, shipping and invoicing, inventory cancellation, consumption in a
--               production order, reclassification; four placements in the cold rooms
--   9900000002  received, invoice entered          9900000003  received, invoice not entered
--   9900000004  received, sender's invoice cancelled
--   9900000005  returned by a customer             9900000006  requisitioned
--   9900000007  deleted on a physical return (reversed only)
--   9900000008  deleted with its reception (reversed only)
--   9900000009  boneless, traced to a supplier reception (with SIF) and to the plant's own slaughter
--   9900000010  offal, traced to the lots slaughtered on its order's day
--   99000000110002  a 14-character number: box 9900000011 followed by factory code 0002 (layout of
--               14 characters), in warehouse 201 of company 2, which prints its factory code in the
--               label number: a session of company 2 reads all 14
\set ON_ERROR_STOP on
SET datestyle = 'ISO, DMY';
SET client_min_messages = warning;

BEGIN;

INSERT INTO quila_mat.camara (codigo_camara, descricao, numero_camara, codigo_almoxarifado)
    VALUES (8, 'Câmara Fria 03', 3, 102), (9, 'Túnel de Congelamento 02', 4, 102);
INSERT INTO quila_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao)
    SELECT 800 + k, 102, CASE WHEN k <= 3 THEN 8 ELSE 9 END, 'Rua Z - Posição ' || lpad(k::text, 2, '0')
      FROM generate_series(1, 5) k;

-- A 14-character layout: the box number, then the factory code.
INSERT INTO quila_pcp.parametro_codigo_barras (id_parametro_codigo_barras, descricao, campo_chave)
    VALUES (3, 'Número da caixa com código da fábrica', 14);
INSERT INTO quila_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras, id_parametro_codigo_barras,
                                                    coluna_relacionada, posicao, qtd_digitos)
    VALUES (5, 3, 'NUMERO_CAIXA', 1, 10), (6, 3, 'CODIGO_FABRICA', 11, 4);

-- The production order the showcase boxes come from (slaughter of 05/10/2026 for offal).
INSERT INTO quila_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, descricao, data_programacao, id_linha_producao,
                                  codigo_familia)
    VALUES (9000000001, 1, 'Programação 05/10/2026 - Desossa Consulta', timestamp '2026-10-05', 1, 1);
INSERT INTO quila_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, descricao, data)
    VALUES (9000000001, 9000000001, 'Desossa Consulta', timestamp '2026-10-05');
INSERT INTO quila_pcp.item_tabela_pcp (id_tabela_pcp, id_item_tabela_pcp, sequencial_produto, data_etiqueta)
    SELECT 9000000001, 9000000000 + p, p, timestamp '2026-10-05 06:00' FROM generate_series(1, 12) p;

-- Sales: an order with its invoice; a cancelled invoice of a sender; a return with its invoice.
INSERT INTO quila_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, id_categoria_pedido, data_emissao,
                              data_faturamento)
    VALUES (9000000001, 1, 2, 2, timestamp '2026-11-02 09:00', timestamp '2026-11-03 16:00'),
           (9000000002, 1, 5, 1, timestamp '2026-10-17 09:00', NULL);
INSERT INTO quila_ven.item_pedido (id_item_pedido, sequencial_pedido, sequencial_produto, quantidade, peso)
    VALUES (9000000001, 9000000001, 7, 1, 95.4);
INSERT INTO quila_ven.item_pedido_lote (id_item_pedido_lote, id_item_pedido, peso, data_movimentacao, usuario_criacao)
    VALUES (9000000001, 9000000001, 95.4, timestamp '2026-11-03 10:15', 'CARLOS.MENDES');
INSERT INTO quila_nfe.nota_fiscal (id_nota_fiscal, chave_acesso, data_criacao)
    VALUES (9000000001, lpad('9000000001', 44, '0'), timestamp '2026-11-03 17:20');
INSERT INTO quila_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie,
                                  sequencial_pedido, codigo_cliente, data_emissao, data_cancelamento, id_nota_fiscal)
    VALUES (9000000001, 1, 99001, '1', 'NFE', 9000000001, 2, timestamp '2026-11-03 17:00', NULL, 9000000001),
           (9000000002, 1, 99002, '3', 'NFE', 9000000002, 5, timestamp '2026-10-18 09:00',
            timestamp '2026-10-18 14:45', NULL);

INSERT INTO quila_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, data_recepcao, numero_nota_entrada,
                                        serie, id_entidade, sequencial_nota_saida)
    VALUES (9000000001, 1, timestamp '2026-10-03 07:30', 99101, '1', 1, NULL),
           (9000000002, 1, timestamp '2026-10-04 07:30', 99102, '1', 2, NULL),
           (9000000003, 1, timestamp '2026-10-19 07:30', 99103, '1', 3, 9000000002);
INSERT INTO quila_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, documento, sif, lote)
    VALUES (9000000001, 9000000001, 'GTA-99101', '1050', 'LT990-1');
INSERT INTO quila_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
                                    data_entrada, codigo_fornecedor, codigo_cliente, id_categoria_nota_entrada)
    VALUES (9000000001, 1, 99101, '1', 'NFE', timestamp '2026-10-03 08:00', 8001, NULL, 1),
           (9000000002, 1, 99201, '2', 'NFD', timestamp '2026-11-10 08:00', NULL, 4, 2);
INSERT INTO quila_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto,
                                             quantidade, peso, id_recepcao_item_rastreado)
    VALUES (9000000002, 9000000001, 2, 1, 18.2, 9000000001),
           (9000000003, 9000000002, 3, 1, 21.5, NULL),
           (9000000004, 9000000003, 4, 1, 16.8, NULL),
           (9000000012, 9000000001, 7, 1, 88.0, 9000000001);

INSERT INTO quila_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, codigo_empresa, data, sequencial_pedido,
                                              codigo_cliente, operacao, gera_recepcao_fisica,
                                              sequencial_nota_entrada, sequencial_nota_saida)
    VALUES (9000000001, 1, timestamp '2026-11-10 08:00', 9000000001, 4, 'P', 1, 9000000002, 9000000001);
INSERT INTO quila_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev,
                                                   sequencial_produto, quantidade, peso)
    VALUES (9000000001, 9000000001, 5, 1, 14.6);
INSERT INTO quila_ven.lote_devolucao (id_lote_devolucao, id_boletim_ocorrencia_dev, codigo_almoxarifado, data)
    VALUES (9000000001, 9000000001, 102, timestamp '2026-11-10 09:00');
INSERT INTO quila_ven.item_lote_devolucao (id_item_lote_devolucao, id_lote_devolucao, id_boletim_ocorrencia_dev_item,
                                           peso)
    VALUES (9000000001, 9000000001, 9000000001, 14.6);

INSERT INTO quila_ven.requisicao_produto (id_requisicao_produto, codigo_empresa, codigo_almoxarifado, data_movimento)
    VALUES (9000000001, 1, 102, timestamp '2026-11-12 14:00');
INSERT INTO quila_ven.requisicao_produto_item (id_requisicao_produto_item, id_requisicao_produto, usuario)
    VALUES (9000000001, 9000000001, 'PAULO.ROCHA');

-- The boxes. 9000000101 and 9000000102 are quarters weighed into the order, 9000000103 a quarter
-- received from a supplier and weighed into it too.
INSERT INTO quila_pcp.lote_entrada (
    id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado, id_endereco_almoxarifado, id_camara,
    id_pallet, id_tabela_pcp, id_item_tabela_pcp, id_linha_producao, id_parametro_lote, procedencia, codigo_sif, data_producao,
    data_abate, data_etiqueta, data_impressa, data_validade, quantidade, peso, tara_total, segunda_via,
    expedido, cancelado, liberado_saida, data_movimentacao_saida, id_item_recepcao_produto, id_item_lote_devolucao,
    id_item_pedido_lote, id_requisicao_produto_item)
SELECT 9000000000 + k,
       CASE WHEN k = 11 THEN '99000000110002' WHEN k > 100 THEN '99000001' || lpad((k - 100)::text, 2, '0')
            ELSE '99000000' || lpad(k::text, 2, '0') END,
       CASE WHEN k IN (1, 101, 102, 103) THEN 7 WHEN k = 10 THEN 9 ELSE (k % 6) + 1 END,
       CASE WHEN k = 11 THEN 201 ELSE 102 END,
       CASE WHEN k = 11 THEN 401 ELSE 800 + k % 5 + 1 END,
       CASE WHEN k = 11 THEN 4 WHEN k % 5 + 1 <= 3 THEN 8 ELSE 9 END,
       CASE WHEN k <= 10 THEN 1 END,
       9000000001, 9000000000 + CASE WHEN k IN (1, 101, 102, 103) THEN 7 WHEN k = 10 THEN 9 ELSE (k % 6) + 1 END,
       1, 1,
       CASE WHEN k = 2 THEN 3 END,
       '410',
       timestamp '2026-10-05', CASE WHEN k IN (1, 101, 102) THEN timestamp '2026-10-03' WHEN k = 103 THEN timestamp '2026-10-01' END,
       timestamp '2026-10-05 06:00' + k * interval '1 minute', timestamp '2026-10-05', timestamp '2027-01-03',
       1, CASE WHEN k = 1 THEN 95.4 ELSE 12 + k % 10 END, 0.6, 0,
       CASE WHEN k = 1 THEN 1 ELSE 0 END, CASE WHEN k IN (1, 101, 102, 103) THEN 1 ELSE 0 END,
       CASE WHEN k = 1 THEN 1 ELSE 0 END,
       CASE WHEN k IN (1, 101, 102, 103) THEN timestamp '2026-10-06 11:00' END,
       CASE k WHEN 2 THEN 9000000002 WHEN 3 THEN 9000000003 WHEN 4 THEN 9000000004 WHEN 103 THEN 9000000012 END,
       CASE WHEN k = 5 THEN 9000000001 END,
       CASE WHEN k = 1 THEN 9000000001 END,
       CASE WHEN k = 6 THEN 9000000001 END
  FROM (SELECT generate_series(1, 11) AS k UNION ALL SELECT generate_series(101, 103)) x
 WHERE k NOT IN (7, 8);

-- Own slaughter of 03/10/2026 (company 1): the quarters of two carcasses.
INSERT INTO quila_pcp.quarteio (id_quarteio, id_lote_entrada, id_tabela_pcp, id_registro_abate, banda, peso)
    VALUES (9000000001, 9000000001, 9000000001, 100401, 1, 95.4),
           (9000000101, 9000000101, 9000000001, 100402, 2, 91.0),
           (9000000102, 9000000102, 9000000001, 100403, 1, 93.2);
INSERT INTO quila_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, id_ordem_producao, peso, data_movimento,
                                       usuario)
    SELECT 9000000000 + k, 9000000000 + k, 9000000001, CASE k WHEN 1 THEN 94.8 WHEN 101 THEN 90.6 WHEN 102 THEN 92.7
                                                               ELSE 87.5 END,
           timestamp '2026-10-06 11:00', 'MARCOS.TEIXEIRA'
      FROM unnest(ARRAY[1, 101, 102, 103]) k;

INSERT INTO quila_pcp.historico_anomalia_quartos (id_historico_anomalia_quartos, id_lote_entrada,
                                                  motivo_desclassificacao, data_desclassificacao)
    VALUES (9000000001, 9000000001, 'HEM', timestamp '2026-10-04 09:10'),
           (9000000002, 9000000001, 'ABS', timestamp '2026-10-04 09:30'),
           (9000000003, 9000000001, 'GOR', timestamp '2026-10-04 10:05');

INSERT INTO quila_pcp.inventario (id_inventario, codigo_almoxarifado, data_inicio_contagem, data_fim_contagem)
    VALUES (9000000001, 102, timestamp '2026-11-30 06:00', timestamp '2026-11-30 18:00');
INSERT INTO quila_pcp.inventario_produto (id_inventario_produto, id_inventario, sequencial_produto)
    VALUES (9000000001, 9000000001, 7);
INSERT INTO quila_pcp.inventario_canceladas (id_inventario_canceladas, id_inventario_produto, id_lote_entrada)
    VALUES (9000000001, 9000000001, 9000000001);

INSERT INTO quila_pcp.transformacao_produto (id_transformacao_produto, data, data_fechamento, produto_origem,
                                             almoxarifado_destino)
    VALUES (9000000001, timestamp '2026-11-20 08:00', timestamp '2026-11-20 17:30', 8, 101);
INSERT INTO quila_pcp.transformacao_produto_item (id_transformacao_produto_item, id_transformacao_produto,
                                                  id_lote_entrada, quantidade_conferida)
    VALUES (9000000001, 9000000001, 9000000001, 2);

-- Placements: one without an address (the box's address shows), one without a cold room (its
-- address's shows).
INSERT INTO quila_pcp.enderecamento_caixa (id_enderecamento_caixa, id_lote_entrada, id_camara,
                                           id_endereco_almoxarifado, data, data_saida, usuario)
    VALUES (9000000001, 9000000001, 9, 805, timestamp '2026-10-05 06:30', timestamp '2026-10-05 18:00', 'ANTONIO.MOURA'),
           (9000000002, 9000000001, 8, NULL, timestamp '2026-10-05 18:00', timestamp '2026-10-08 07:00', 'ANTONIO.MOURA'),
           (9000000003, 9000000001, NULL, 803, timestamp '2026-10-08 07:00', timestamp '2026-10-20 10:00', 'JOSE.LIMA'),
           (9000000004, 9000000001, 8, 802, timestamp '2026-10-20 10:00', NULL, 'JOSE.LIMA');

-- Locks and unlocks of the long-history box, one closed document per cycle; more with more labels.
CREATE TEMP TABLE consulta_ciclo ON COMMIT DROP AS
SELECT c, nextval('quila_pcp.sq_bloqueio_lote_entrada') AS doc
  FROM generate_series(1, least(500, greatest(50, :labels / 100))) c ORDER BY c;
INSERT INTO quila_pcp.bloqueio_lote_entrada (
    id_bloqueio_lote_entrada, codigo_empresa, id_setor_industria, id_motivo_bloqueio, numero_documento, observacao,
    usuario_bloqueio, data_bloqueio, parecer_desbloqueio, usuario_desbloqueio, data_desbloqueio)
SELECT doc, 1, c % 5 + 1, c % 3 + 1, 'RNC-CONSULTA/' || lpad(c::text, 4, '0'),
       'Reinspeção periódica da caixa de demonstração.', 'MARIA.SOUZA',
       timestamp '2026-10-06 08:00' + c * interval '2 hours',
       'Produto conforme.', 'ANA.RIBEIRO', timestamp '2026-10-06 09:00' + c * interval '2 hours'
  FROM consulta_ciclo;
INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (
    id_hist_bloqueio_lote_entrada, id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado,
    data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)
SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), 9000000001, id_setor_industria, motivo, bloqueado,
       data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento, texto
  FROM (SELECT b.id_setor_industria, CASE WHEN x.desbloqueio = 0 THEN b.id_motivo_bloqueio ELSE 6 END AS motivo,
               1 - x.desbloqueio AS bloqueado,
               CASE WHEN x.desbloqueio = 0 THEN b.data_bloqueio ELSE b.data_desbloqueio END AS data_operacao,
               CASE WHEN x.desbloqueio = 0 THEN b.usuario_bloqueio ELSE b.usuario_desbloqueio END AS usuario,
               b.id_bloqueio_lote_entrada, b.numero_documento,
               CASE WHEN x.desbloqueio = 0 THEN b.observacao ELSE b.parecer_desbloqueio END AS texto
          FROM quila_pcp.bloqueio_lote_entrada b
          JOIN consulta_ciclo cc ON cc.doc = b.id_bloqueio_lote_entrada,
               (VALUES (0), (1)) x(desbloqueio)
         ORDER BY 4) h;

-- Reversed boxes: a production reversal of a box printed with the long-history box's number, a
-- deletion on a physical return and a deletion with its reception.
INSERT INTO quila_pcp.lote_entrada_estorno (
    id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado, id_tabela_pcp, id_linha_producao,
    id_parametro_lote, data_producao, data_etiqueta, data_impressa, data_validade, quantidade, peso, tara_total,
    data_estorno, usuario_estorno, id_motivo_estorno, id_recepcao_produto, id_boletim_ocorrencia_dev)
VALUES (9000000201, '9900000001', 7, 102, 9000000001, 1, 1, timestamp '2026-10-04', timestamp '2026-10-04 05:40',
        timestamp '2026-10-04', timestamp '2027-01-02', 1, 95.1, 0.6, timestamp '2026-10-04 06:10', 'LUCIANA.PRADO',
        1, NULL, NULL),
       (9000000007, '9900000007', 5, 102, 9000000001, 1, 1, timestamp '2026-10-05', timestamp '2026-10-05 06:07',
        timestamp '2026-10-05', timestamp '2027-01-03', 1, 14.6, 0.6, timestamp '2026-11-11 10:00', 'LUCIANA.PRADO',
        NULL, NULL, 9000000001),
       (9000000008, '9900000008', 3, 102, 9000000001, 1, 1, timestamp '2026-10-04', timestamp '2026-10-04 07:45',
        timestamp '2026-10-04', timestamp '2027-01-02', 1, 21.5, 0.6, timestamp '2026-10-04 15:00', 'LUCIANA.PRADO',
        NULL, 9000000002, NULL);

COMMIT;

ANALYZE;
