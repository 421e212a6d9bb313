-- Every operation the box went through, one select per kind. Identical rows collapse; the oldest is
-- number 1 (undated ones last) and the list starts with the most recent.
SELECT ROW_NUMBER() OVER (ORDER BY o.data_operacao, o.id_lote_entrada, o.operacao, o.linha_1, o.linha_2, o.linha_3,
                                   o.linha_4, o.linha_5, o.linha_6, o.status, o.peso_operacao)
           AS sequencia_operacao,
       o.*
  FROM (SELECT u.operacao, u.data_operacao, u.linha_1, u.linha_2, u.linha_3, u.linha_4, u.linha_5, u.linha_6,
               u.id_lote_entrada, u.status, u.cor, CONCAT(u.peso, ' Kg') AS peso_operacao
          FROM (
-- Production reversal
SELECT 'Estorno Produção' AS operacao, l.numero_caixa, l.id_lote_entrada, l.data_estorno AS data_operacao,
       CONCAT('Usuário: ', l.usuario_estorno) AS linha_1,
       CONCAT('Motivo: ', l.id_motivo_estorno, ' - ', me.descricao) AS linha_2,
       CONCAT('Almoxarifado: ', a.codigo_almoxarifado, ' - ', a.nome) AS linha_3,
       ' ' AS linha_4,
       CONCAT('OP: ', t.id_tabela_pcp, ' - ', t.descricao) AS linha_5,
       ' ' AS linha_6,
       'Estornada' AS status, 1 AS cor, TO_CHAR(l.peso, 'FM9999.00') AS peso
  FROM quila_pcp.lote_entrada_estorno l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  LEFT JOIN quila_pcp.motivo_estorno_producao me ON me.id_motivo_estorno = l.id_motivo_estorno
  LEFT JOIN quila_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
  LEFT JOIN quila_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp
 WHERE l.numero_caixa = :NUMERO_CAIXA
   AND l.id_recepcao_produto IS NULL
   AND l.id_boletim_ocorrencia_dev IS NULL
UNION ALL
-- Deleted on a physical return
SELECT 'Excluída - Devolução Física', l.numero_caixa, l.id_lote_entrada, l.data_estorno,
       CONCAT('Usuário: ', l.usuario_estorno),
       CONCAT('Almoxarifado: ', a.codigo_almoxarifado, ' - ', a.nome),
       CONCAT('B.O.: ', l.id_boletim_ocorrencia_dev),
       CONCAT('Cliente: ', c.codigo_cliente, '-', c.razao_social),
       ' ', ' ',
       'Excluída', 1, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada_estorno l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
  LEFT JOIN quila_ven.boletim_ocorrencia_dev bo ON bo.id_boletim_ocorrencia_dev = l.id_boletim_ocorrencia_dev
  LEFT JOIN quila_fin.cliente c ON c.codigo_cliente = bo.codigo_cliente
 WHERE l.numero_caixa = :NUMERO_CAIXA
   AND l.id_boletim_ocorrencia_dev IS NOT NULL
UNION ALL
-- Deleted with its reception
SELECT 'Excluída - Recepção de Produtos', l.numero_caixa, l.id_lote_entrada, l.data_estorno,
       CONCAT('Usuário: ', l.usuario_estorno),
       CONCAT('Almoxarifado: ', a.codigo_almoxarifado, ' - ', a.nome),
       CONCAT('Recepção Nro.: ', rp.id_recepcao_produto),
       CONCAT('Fornecedor: ', f.codigo_fornecedor, '-', f.razao_social),
       ' ', ' ',
       'Excluída', 1, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada_estorno l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
  LEFT JOIN quila_ven.recepcao_produto rp ON rp.id_recepcao_produto = l.id_recepcao_produto
  LEFT JOIN quila_mat.fornecedor f ON f.id_entidade = rp.id_entidade
 WHERE l.numero_caixa = :NUMERO_CAIXA
   AND l.id_recepcao_produto IS NOT NULL
UNION ALL
-- Lock and unlock
SELECT CASE WHEN h.bloqueado = 1 THEN 'Produção Bloqueada' ELSE 'Produção Desbloqueada' END,
       l.numero_caixa, l.id_lote_entrada, h.data_operacao,
       NULL, NULL,
       CONCAT('Usuário: ', h.usuario),
       NULL,
       CONCAT('Setor Responsável: ', s.codigo_setor, ' - ', s.descricao),
       CONCAT(CASE WHEN h.bloqueado = 1 THEN 'Motivo Bloqueio: ' ELSE 'Motivo Desbloqueio: ' END,
              mo.codigo_motivo_bloqueio, ' - ', mo.descricao),
       CASE WHEN h.bloqueado = 1 THEN 'Bloqueada' ELSE 'Desbloqueada' END,
       CASE WHEN h.bloqueado = 1 THEN 1 ELSE 0 END,
       TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_pcp.hist_bloqueio_lote_entrada h ON h.id_lote_entrada = l.id_lote_entrada
  JOIN quila_pcp.setor_industria s ON s.id_setor_industria = h.id_setor_industria
  JOIN quila_pcp.motivo_bloqueio mo ON mo.id_motivo_bloqueio = h.id_motivo_bloqueio
 WHERE l.numero_caixa = :NUMERO_CAIXA
UNION ALL
-- Reception whose invoice was entered
SELECT 'Recepção', l.numero_caixa, l.id_lote_entrada, l.data_etiqueta,
       CONCAT('Nota Fiscal: ', ne.especie, ' - ', ne.nota_entrada, ' - Série: ', ne.serie),
       CONCAT('Categoria: ', ne.id_categoria_nota_entrada || ' - ' || cne.descricao),
       CONCAT('Fornecedor: ', ent.codigo_entidade, ' - ', ent.nome),
       CONCAT('Recepção Nro: ', r.id_recepcao_produto),
       ' ', ' ',
       'Recepcionada', 0, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_ven.item_recepcao_produto ir ON ir.id_item_recepcao_produto = l.id_item_recepcao_produto
  JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = ir.id_recepcao_produto
  JOIN quila_ven.entidade ent ON ent.id_entidade = r.id_entidade
  JOIN quila_mat.nota_entrada ne ON ne.nota_entrada = r.numero_nota_entrada AND ne.serie = r.serie
  JOIN quila_mat.fornecedor forn ON forn.id_entidade = ent.id_entidade AND forn.codigo_fornecedor = ne.codigo_fornecedor
  -- An invoice entered without a category still received the box: outer, so the reception is not lost.
  LEFT JOIN quila_mat.categoria_nota_entrada cne ON cne.id_categoria_nota_entrada = ne.id_categoria_nota_entrada
 WHERE l.numero_caixa = :NUMERO_CAIXA
UNION ALL
-- Reception whose invoice was not entered
SELECT 'Recepção', l.numero_caixa, l.id_lote_entrada, l.data_etiqueta,
       'Nota Fiscal: ',
       'Categoria: ',
       CONCAT('Fornecedor: ', ent.codigo_entidade, ' - ', ent.nome),
       CONCAT('Recepção Nro: ', r.id_recepcao_produto),
       ' ', ' ',
       'Recepcionada', 0, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_ven.item_recepcao_produto ir ON ir.id_item_recepcao_produto = l.id_item_recepcao_produto
  JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = ir.id_recepcao_produto
  JOIN quila_ven.entidade ent ON ent.id_entidade = r.id_entidade
 WHERE l.numero_caixa = :NUMERO_CAIXA
   AND r.sequencial_nota_saida IS NULL
   AND NOT EXISTS (SELECT 1
                     FROM quila_mat.nota_entrada ne
                     JOIN quila_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
                    WHERE f.id_entidade = r.id_entidade
                      AND ne.nota_entrada = r.numero_nota_entrada
                      AND ne.serie = r.serie)
UNION ALL
-- Reception of an invoice the sender cancelled
SELECT 'Recepção - NFe Cancelada', l.numero_caixa, l.id_lote_entrada, l.data_etiqueta,
       CONCAT('Nota Fiscal: ', ns.nota_saida, ' Série: ', ns.serie),
       CONCAT('Categoria: ', cp.id_categoria_pedido, ' - ', cp.descricao),
       CONCAT('Cliente: ', ent.codigo_entidade, ' - ', ent.nome),
       CONCAT('Recepção Nro: ', r.id_recepcao_produto),
       CONCAT('Data Cancelamento: ', TO_CHAR(ns.data_cancelamento, 'DD/MM/YYYY HH24:MI:SS')),
       ' ',
       'Recepcionada', 0, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_ven.item_recepcao_produto ir ON ir.id_item_recepcao_produto = l.id_item_recepcao_produto
  JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = ir.id_recepcao_produto
  JOIN quila_ven.entidade ent ON ent.id_entidade = r.id_entidade
  JOIN quila_mat.nota_saida ns ON ns.sequencial_nota_saida = r.sequencial_nota_saida
  JOIN quila_ven.pedido pns ON pns.sequencial_pedido = ns.sequencial_pedido
  JOIN quila_ven.categoria_pedido cp ON cp.id_categoria_pedido = pns.id_categoria_pedido
  JOIN quila_fin.cliente cl ON cl.codigo_cliente = ns.codigo_cliente
 WHERE l.numero_caixa = :NUMERO_CAIXA
   AND NOT EXISTS (SELECT 1
                     FROM quila_mat.nota_entrada ne
                     JOIN quila_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
                    WHERE f.id_entidade = r.id_entidade
                      AND ne.nota_entrada = r.numero_nota_entrada
                      AND ne.serie = r.serie)
UNION ALL
-- Shipping
SELECT 'Expedição', l.numero_caixa, l.id_lote_entrada, itl.data_movimentacao,
       CONCAT('Pedido Nro: ', pe.sequencial_pedido),
       CONCAT('Categoria: ', cp.id_categoria_pedido, ' - ', cp.descricao),
       CONCAT('Cliente: ', cl.codigo_cliente, ' - ', cl.razao_social),
       ' ',
       CONCAT('Usuário: ', itl.usuario_criacao),
       ' ',
       'Expedida', 0, TO_CHAR(itl.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_ven.item_pedido_lote itl ON itl.id_item_pedido_lote = l.id_item_pedido_lote
  JOIN quila_ven.item_pedido ip ON ip.id_item_pedido = itl.id_item_pedido
  JOIN quila_ven.pedido pe ON pe.sequencial_pedido = ip.sequencial_pedido
  JOIN quila_ven.categoria_pedido cp ON cp.id_categoria_pedido = pe.id_categoria_pedido
  JOIN quila_fin.cliente cl ON cl.codigo_cliente = pe.codigo_cliente
 WHERE l.numero_caixa = :NUMERO_CAIXA
UNION ALL
-- Invoicing
SELECT 'Faturamento', l.numero_caixa, l.id_lote_entrada, COALESCE(nfe.data_criacao, pe.data_faturamento),
       CONCAT('Nota Fiscal: ', ns.especie, ' - ', ns.nota_saida, ' - Série: ', ns.serie),
       CONCAT('Categoria: ', cp.id_categoria_pedido, ' - ', cp.descricao),
       CONCAT('Cliente: ', pe.codigo_cliente, ' - ', cl.razao_social),
       CONCAT('Pedido Nro: ', pe.sequencial_pedido),
       ' ', ' ',
       'Vendida', 2, TO_CHAR(itl.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_ven.item_pedido_lote itl ON itl.id_item_pedido_lote = l.id_item_pedido_lote
  JOIN quila_ven.item_pedido ip ON ip.id_item_pedido = itl.id_item_pedido
  JOIN quila_ven.pedido pe ON pe.sequencial_pedido = ip.sequencial_pedido
  JOIN quila_ven.categoria_pedido cp ON cp.id_categoria_pedido = pe.id_categoria_pedido
  JOIN quila_mat.nota_saida ns ON ns.sequencial_pedido = pe.sequencial_pedido
  JOIN quila_fin.cliente cl ON cl.codigo_cliente = ns.codigo_cliente
  LEFT JOIN quila_nfe.nota_fiscal nfe ON nfe.id_nota_fiscal = ns.id_nota_fiscal
 WHERE l.numero_caixa = :NUMERO_CAIXA
UNION ALL
-- Return
SELECT 'Devolução', l.numero_caixa, l.id_lote_entrada, l.data_etiqueta,
       CONCAT('Nota Fiscal: ', ne.especie, ' - ', ne.nota_entrada, ' - Série: ', ne.serie),
       CONCAT('Categoria: ', ne.id_categoria_nota_entrada, ' - ', cne.descricao),
       CONCAT('Cliente: ', ne.codigo_cliente, ' - ', cl.razao_social),
       CONCAT('B.O.: ', bo.id_boletim_ocorrencia_dev),
       ' ', ' ',
       'Devolvida', 0, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_ven.item_lote_devolucao ild ON ild.id_item_lote_devolucao = l.id_item_lote_devolucao
  JOIN quila_ven.boletim_ocorrencia_dev_item boi
    ON boi.id_boletim_ocorrencia_dev_item = ild.id_boletim_ocorrencia_dev_item
  JOIN quila_ven.boletim_ocorrencia_dev bo ON bo.id_boletim_ocorrencia_dev = boi.id_boletim_ocorrencia_dev
  LEFT JOIN quila_mat.nota_entrada ne ON ne.sequencial_nota_entrada = bo.sequencial_nota_entrada
  LEFT JOIN quila_mat.categoria_nota_entrada cne ON cne.id_categoria_nota_entrada = ne.id_categoria_nota_entrada
  LEFT JOIN quila_fin.cliente cl ON cl.codigo_cliente = ne.codigo_cliente
 WHERE l.numero_caixa = :NUMERO_CAIXA
UNION ALL
-- Requisition
SELECT 'Requisição', l.numero_caixa, l.id_lote_entrada, rp.data_movimento,
       CONCAT('Nro Requisição: ', rp.id_requisicao_produto),
       CONCAT('Usuário: ', rpi.usuario),
       ' ', ' ', ' ', ' ',
       'Requisitada', 2, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_ven.requisicao_produto_item rpi ON rpi.id_requisicao_produto_item = l.id_requisicao_produto_item
  JOIN quila_ven.requisicao_produto rp ON rp.id_requisicao_produto = rpi.id_requisicao_produto
 WHERE l.numero_caixa = :NUMERO_CAIXA
UNION ALL
-- Cancelled in an inventory
SELECT 'Cancelada em Inventário', l.numero_caixa, l.id_lote_entrada, i.data_fim_contagem,
       CONCAT('Nro Inventário: ', i.id_inventario),
       CONCAT('Almoxarifado: ', alm.codigo_almoxarifado, ' - ', alm.nome),
       ' ', ' ', ' ', ' ',
       'Cancelada', 1, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_pcp.inventario_canceladas ic ON ic.id_lote_entrada = l.id_lote_entrada
  JOIN quila_pcp.inventario_produto ipdt ON ipdt.id_inventario_produto = ic.id_inventario_produto
  JOIN quila_pcp.inventario i ON i.id_inventario = ipdt.id_inventario
  JOIN quila_mat.almoxarifado alm ON alm.codigo_almoxarifado = i.codigo_almoxarifado
 WHERE l.numero_caixa = :NUMERO_CAIXA
UNION ALL
-- Consumed by a production order
SELECT 'Consumo em O.P.', l.numero_caixa, l.id_lote_entrada, pd.data_movimento,
       CONCAT('O.P.: ', tp.id_tabela_pcp),
       CONCAT('Linha de Produção: ', lpc.id_linha_producao, ' - ', lpc.descricao),
       CONCAT('Descrição: ', tp.descricao),
       CONCAT('Família: ', tp.codigo_familia, ' - ', fam.descricao),
       CONCAT('Usuário: ', pd.usuario),
       CONCAT('Data Movimentação: ', TO_CHAR(l.data_movimentacao_saida, 'dd/mm/yyyy hh24:mi:ss')),
       'Consumida Produção', 2, TO_CHAR(pd.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN quila_mat.material m ON m.codigo_material = p.codigo_material
  JOIN quila_pec.pesagem_desossa pd ON pd.id_lote_entrada = l.id_lote_entrada
  JOIN quila_pcp.ordem_producao op ON op.id_ordem_producao = pd.id_ordem_producao
  JOIN quila_pcp.tabela_pcp tp ON tp.id_tabela_pcp = op.id_tabela_pcp
  JOIN quila_pcp.linha_producao lpc ON lpc.id_linha_producao = tp.id_linha_producao
  LEFT JOIN quila_pcp.familia fam ON fam.codigo_familia = tp.codigo_familia
 WHERE l.numero_caixa = :NUMERO_CAIXA
UNION ALL
-- Quarter disqualifications: one row per label, the reason of the n-th record on line n
SELECT 'Desclassificação Quartos', d.numero_caixa, d.id_lote_entrada, MAX(DATE_TRUNC('day', d.data_desclassificacao)),
       MAX(CASE WHEN d.n = 1 THEN d.motivo END), MAX(CASE WHEN d.n = 2 THEN d.motivo END),
       MAX(CASE WHEN d.n = 3 THEN d.motivo END), MAX(CASE WHEN d.n = 4 THEN d.motivo END),
       MAX(CASE WHEN d.n = 5 THEN d.motivo END), MAX(CASE WHEN d.n = 6 THEN d.motivo END),
       'Quarto Desclassificado', 2, TO_CHAR(d.peso, 'FM9999.00')
  FROM (SELECT l.numero_caixa, l.id_lote_entrada, l.peso, h.data_desclassificacao,
               CONCAT('Motivo - ', mdq.descricao) AS motivo,
               ROW_NUMBER() OVER (PARTITION BY l.id_lote_entrada ORDER BY h.id_historico_anomalia_quartos) AS n
          FROM quila_pcp.lote_entrada l
          JOIN quila_pcp.historico_anomalia_quartos h ON h.id_lote_entrada = l.id_lote_entrada
          JOIN quila_pec.motivo_desclassificacao mdq ON mdq.sigla = h.motivo_desclassificacao
         WHERE l.numero_caixa = :NUMERO_CAIXA) d
 GROUP BY d.numero_caixa, d.id_lote_entrada, d.peso
UNION ALL
-- Production (not for received or returned boxes)
SELECT 'Produção', l.numero_caixa, l.id_lote_entrada, l.data_etiqueta,
       CONCAT('O.P.: ', tp.id_tabela_pcp),
       CONCAT('Linha de Produção: ', lpc.id_linha_producao, ' - ', lpc.descricao),
       CONCAT('Descrição: ', tp.descricao),
       CONCAT('Família: ', tp.codigo_familia, ' - ', fam.descricao),
       ' ', ' ',
       'Produzida', 0, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.lote_entrada l
  JOIN quila_pcp.tabela_pcp tp ON tp.id_tabela_pcp = l.id_tabela_pcp
  JOIN quila_pcp.linha_producao lpc ON lpc.id_linha_producao = tp.id_linha_producao
  LEFT JOIN quila_pcp.familia fam ON fam.codigo_familia = tp.codigo_familia
 WHERE l.numero_caixa = :NUMERO_CAIXA
   AND l.id_item_recepcao_produto IS NULL
   AND l.id_item_lote_devolucao IS NULL
UNION ALL
-- Reclassification into another product
SELECT 'Reclassificação', l.numero_caixa, l.id_lote_entrada, COALESCE(tp.data_fechamento, tp.data),
       CONCAT('Transformação Loja: ', tp.id_transformacao_produto),
       CONCAT('Almoxarifado Destino: ', al.codigo_almoxarifado, ' - ', al.nome),
       CONCAT('Produto Destino: ', p.codigo_produto, ' - ', SUBSTR(p.descricao, 1, 60)),
       ' ',
       CONCAT('Quantidade de Peças: ', TRIM_SCALE(tpi.quantidade_conferida)),
       ' ',
       'Reclassificado', 0, TO_CHAR(l.peso, 'FM9999.00')
  FROM quila_pcp.transformacao_produto tp
  JOIN quila_pcp.transformacao_produto_item tpi ON tpi.id_transformacao_produto = tp.id_transformacao_produto
  JOIN quila_pcp.lote_entrada l ON l.id_lote_entrada = tpi.id_lote_entrada
  JOIN quila_ven.produto p ON p.sequencial_produto = tp.produto_origem
  JOIN quila_mat.almoxarifado al ON al.codigo_almoxarifado = tp.almoxarifado_destino
 WHERE l.numero_caixa = :NUMERO_CAIXA
               ) u
         GROUP BY u.operacao, u.data_operacao, u.linha_1, u.linha_2, u.linha_3, u.linha_4, u.linha_5, u.linha_6,
                  u.id_lote_entrada, u.status, u.cor, u.peso) o
 ORDER BY sequencia_operacao DESC
