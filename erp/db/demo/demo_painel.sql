-- Holds of the last twelve weeks for the holds overview (run after demo.sql; psql variable :labels
-- as there). Dated back from the server's clock when loaded, so the overview of a fresh demo shows
-- every bucket and week: documents opened every few days in companies 1 and 2, most released after
-- a few days, the rest still open. Their boxes are copies of produced boxes, with keys from
-- 8,000,000,000 and box numbers 97xxxxxxxx of their own, so the boxes of demo.sql stay as they are.
\set ON_ERROR_STOP on
SET datestyle = 'ISO, DMY';
BEGIN;

CREATE TEMP TABLE painel_doc ON COMMIT DROP AS
SELECT nextval('quila_pcp.sq_bloqueio_lote_entrada') AS id, x.*
  FROM (SELECT emp, k,
               date_trunc('second', quila.sysdate() - (k * 83.0 / 47) * interval '1 day'
                                    - (k % 5) * interval '2 hours') AS data_bloqueio,
               k % 5 + 1 AS setor,
               CASE WHEN k % 11 = 7 THEN 5 ELSE k % 3 + 1 END AS motivo,
               -- Most holds are released; one in four, and every one of the last few days, is open.
               CASE WHEN k % 4 <> 1 AND k > 2 THEN (k % 7) + 0.25 + (k % 3) * 0.5 END AS dias_liberacao
          FROM (VALUES (1), (2)) e(emp)
         CROSS JOIN generate_series(0, 47) k
         ORDER BY 3, 1) x;

-- Boxes per document: a share of the demo's size, at least 4, copied from boxes of the company's
-- main warehouse produced before the lock (the first production day for locks before it).
CREATE TEMP TABLE painel_etiqueta ON COMMIT DROP AS
SELECT 8000000000 + row_number() OVER (ORDER BY d.id, le.id_lote_entrada) AS id, d.id AS doc, le.id_lote_entrada AS origem
  FROM painel_doc d
 CROSS JOIN LATERAL (SELECT CASE d.emp WHEN 1 THEN 101 ELSE 201 END AS almoxarifado) a
 CROSS JOIN LATERAL (SELECT greatest(d.data_bloqueio, min(le.data_producao)) AS limite
                       FROM quila_pcp.lote_entrada le
                      WHERE le.codigo_almoxarifado = a.almoxarifado) p
 CROSS JOIN LATERAL (SELECT le.id_lote_entrada
                       FROM quila_pcp.lote_entrada le
                      WHERE le.codigo_almoxarifado = a.almoxarifado
                        AND le.data_producao <= p.limite
                        AND le.bloqueado = 0 AND le.cancelado = 0 AND le.expedido = 0
                        AND le.id_hist_bloqueio_atual IS NULL AND le.id_item_lote_devolucao IS NULL
                        AND le.id_lote_entrada < 8000000000
                      ORDER BY le.data_producao DESC, le.id_lote_entrada
                      LIMIT greatest(:labels / 5000, 4) - d.k % 3) le;

INSERT INTO quila_pcp.lote_entrada
SELECT (jsonb_populate_record(le, jsonb_build_object(
           'id_lote_entrada', e.id,
           'numero_caixa', '97' || lpad((e.id - 8000000000)::text, 8, '0'),
           'peso', 12 + (e.id % 17) * 0.75,
           'id_pallet', NULL))).*
  FROM painel_etiqueta e
  JOIN quila_pcp.lote_entrada le ON le.id_lote_entrada = e.origem;

INSERT INTO quila_pcp.bloqueio_lote_entrada (
    id_bloqueio_lote_entrada, codigo_empresa, id_setor_industria, id_motivo_bloqueio, numero_documento, observacao,
    usuario_bloqueio, data_bloqueio, parecer_desbloqueio, usuario_desbloqueio, data_desbloqueio)
SELECT id, emp,
       CASE WHEN dias_liberacao IS NULL THEN setor ELSE 1 END,
       CASE WHEN dias_liberacao IS NULL THEN motivo ELSE 6 + k % 3 END,
       'RNC-' || to_char(data_bloqueio, 'YYYY') || '/P' || lpad(id::text, 5, '0'),
       (ARRAY['Temperatura acima de 4 °C na câmara.', 'Filme rompido no paletizador.',
              'Aguardando laudo microbiológico.'])[k % 3 + 1],
       (ARRAY['MARIA.SOUZA', 'JOAO.PEREIRA', 'LUCAS.MARTINS'])[k % 3 + 1],
       data_bloqueio,
       CASE WHEN dias_liberacao IS NOT NULL THEN 'Produto reavaliado e considerado conforme.' END,
       CASE WHEN dias_liberacao IS NOT NULL THEN 'ANA.RIBEIRO' END,
       date_trunc('second', data_bloqueio + dias_liberacao * interval '1 day')
  FROM painel_doc;

-- Lock rows, then the release rows of the released documents, keys in time order.
INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (
    id_hist_bloqueio_lote_entrada, id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado,
    data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)
SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), x.*
  FROM (SELECT e.id, CASE WHEN h.bloqueado = 1 THEN d.setor ELSE 1 END,
               CASE WHEN h.bloqueado = 1 THEN d.motivo ELSE 6 + d.k % 3 END, h.bloqueado,
               CASE WHEN h.bloqueado = 1 THEN b.data_bloqueio ELSE b.data_desbloqueio END,
               CASE WHEN h.bloqueado = 1 THEN b.usuario_bloqueio ELSE b.usuario_desbloqueio END,
               d.id, b.numero_documento,
               CASE WHEN h.bloqueado = 1 THEN b.observacao ELSE b.parecer_desbloqueio END
          FROM painel_etiqueta e
          JOIN painel_doc d ON d.id = e.doc
          JOIN quila_pcp.bloqueio_lote_entrada b ON b.id_bloqueio_lote_entrada = d.id
         CROSS JOIN (VALUES (1), (0)) h(bloqueado)
         WHERE h.bloqueado = 1 OR b.data_desbloqueio IS NOT NULL
         ORDER BY 5, 1) x;

COMMIT;
ANALYZE quila_pcp.lote_entrada;
ANALYZE quila_pcp.bloqueio_lote_entrada;
ANALYZE quila_pcp.hist_bloqueio_lote_entrada;
