-- A lock document to build a recall pack from (run after demo_consulta.sql): two boneless boxes of the
-- consultation order, made from the quarters of slaughter lot 5 of 03/10/2026 and from supplier
-- reception 9000000001, locked under document "RECALL-DEMO". The other boxes of those origins were
-- shipped, consumed, held or are still in stock, so every part of the pack has rows.
--   9900000401, 9900000402  the document's boxes
\set ON_ERROR_STOP on
SET datestyle = 'ISO, DMY';
SET client_min_messages = warning;

BEGIN;

INSERT INTO quila_pcp.lote_entrada (
    id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado, id_endereco_almoxarifado, id_camara,
    id_tabela_pcp, id_item_tabela_pcp, id_linha_producao, id_parametro_lote, codigo_sif, data_producao, data_abate,
    data_etiqueta, data_impressa, data_validade, quantidade, peso, tara_total)
SELECT 9000000400 + k, '99000004' || lpad(k::text, 2, '0'), 4, 102, 801 + k, 8, 9000000001, 9000000004, 1, 1, '410',
       timestamp '2026-10-05', timestamp '2026-10-03', timestamp '2026-10-05 07:00' + k * interval '1 minute',
       timestamp '2026-10-05', timestamp '2027-01-03', 1, 18 + k, 0.6
  FROM generate_series(1, 2) k;

WITH d AS (
    INSERT INTO quila_pcp.bloqueio_lote_entrada (codigo_empresa, id_setor_industria, id_motivo_bloqueio,
                                                 numero_documento, observacao, usuario_bloqueio, data_bloqueio)
    SELECT 1, 1, 1, 'RECALL-DEMO', 'Suspeita de contaminação no lote de abate 5 de 03/10/2026.', 'MARIA.SOUZA',
           timestamp '2026-12-10 08:00'
    RETURNING id_bloqueio_lote_entrada, data_bloqueio)
INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado,
                                                  data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento,
                                                  observacao_parecer)
SELECT 9000000400 + k, 1, 1, 1, d.data_bloqueio, 'MARIA.SOUZA', d.id_bloqueio_lote_entrada, 'RECALL-DEMO',
       'Suspeita de contaminação no lote de abate 5 de 03/10/2026.'
  FROM d, generate_series(1, 2) k;

COMMIT;
