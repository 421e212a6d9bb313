-- Master data: warehouses, cold rooms, addresses, materials, suppliers, customers, products,
-- destinations, production lines and orders, pallets and the barcode and lot parameters.

-- quila_mat: warehouses and storage
CREATE TABLE quila_mat.almoxarifado (
    codigo_almoxarifado bigint PRIMARY KEY,
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    nome varchar(60) NOT NULL,
    ativo smallint NOT NULL DEFAULT 1
);
CREATE INDEX ix_almoxarifado_empresa ON quila_mat.almoxarifado (codigo_empresa);

CREATE VIEW quila_mat.v_almoxarifado AS
    SELECT codigo_almoxarifado, nome, codigo_empresa
      FROM quila_mat.almoxarifado
     WHERE ativo = 1;

-- Cold rooms are typed and referenced by their code; id_camara is the same number under the name
-- the label and address rows use.
CREATE TABLE quila_mat.camara (
    codigo_camara bigint PRIMARY KEY,
    id_camara bigint GENERATED ALWAYS AS (codigo_camara) STORED UNIQUE,
    descricao varchar(60) NOT NULL,
    numero_camara bigint,
    codigo_almoxarifado bigint REFERENCES quila_mat.almoxarifado
);

CREATE TABLE quila_mat.endereco_almoxarifado (
    id_endereco_almoxarifado bigint PRIMARY KEY,
    codigo_almoxarifado bigint NOT NULL REFERENCES quila_mat.almoxarifado,
    id_camara bigint REFERENCES quila_mat.camara (codigo_camara),
    descricao varchar(60) NOT NULL,
    ativo smallint NOT NULL DEFAULT 1
);
CREATE INDEX ix_endereco_almoxarifado_almox ON quila_mat.endereco_almoxarifado (codigo_almoxarifado);
CREATE INDEX ix_endereco_almoxarifado_camara ON quila_mat.endereco_almoxarifado (id_camara);

CREATE TABLE quila_mat.material (
    codigo_material bigint PRIMARY KEY,
    descricao varchar(100) NOT NULL,
    unidade varchar(6),
    codigo_almoxarifado bigint REFERENCES quila_mat.almoxarifado
);

-- quila_fin: customers
CREATE TABLE quila_fin.cliente (
    codigo_cliente bigint PRIMARY KEY,
    razao_social varchar(100) NOT NULL,
    nome_fantazia varchar(60),
    cnpj varchar(18),
    cidade varchar(60),
    uf varchar(2)
);

-- quila_ven: business partners (suppliers of receptions)
CREATE TABLE quila_ven.entidade (
    id_entidade bigint PRIMARY KEY,
    codigo_entidade bigint NOT NULL,
    nome varchar(100) NOT NULL,
    cnpj varchar(18),
    cidade varchar(60),
    uf varchar(2)
);

CREATE TABLE quila_mat.fornecedor (
    codigo_fornecedor bigint PRIMARY KEY,
    id_entidade bigint REFERENCES quila_ven.entidade,
    razao_social varchar(100) NOT NULL
);
CREATE INDEX ix_fornecedor_entidade ON quila_mat.fornecedor (id_entidade);

CREATE TABLE quila_mat.categoria_nota_entrada (
    id_categoria_nota_entrada bigint PRIMARY KEY,
    descricao varchar(60) NOT NULL
);

CREATE TABLE quila_mat.nota_entrada (
    sequencial_nota_entrada bigint PRIMARY KEY,
    codigo_empresa bigint REFERENCES quila_fis.empresa,
    nota_entrada bigint NOT NULL,
    serie varchar(5),
    especie varchar(10),
    data_entrada timestamp(0) without time zone,
    codigo_fornecedor bigint REFERENCES quila_mat.fornecedor,
    codigo_cliente bigint REFERENCES quila_fin.cliente,
    id_categoria_nota_entrada bigint REFERENCES quila_mat.categoria_nota_entrada
);
CREATE INDEX ix_nota_entrada_numero ON quila_mat.nota_entrada (nota_entrada, serie);

-- quila_nfe: electronic invoices
CREATE TABLE quila_nfe.nota_fiscal (
    id_nota_fiscal bigint PRIMARY KEY,
    chave_acesso varchar(44),
    data_criacao timestamp(0) without time zone
);

-- quila_ven: sales
CREATE TABLE quila_ven.categoria_pedido (
    id_categoria_pedido bigint PRIMARY KEY,
    descricao varchar(60) NOT NULL
);

CREATE TABLE quila_ven.pedido (
    sequencial_pedido bigint PRIMARY KEY,
    codigo_empresa bigint REFERENCES quila_fis.empresa,
    codigo_cliente bigint NOT NULL REFERENCES quila_fin.cliente,
    id_categoria_pedido bigint REFERENCES quila_ven.categoria_pedido,
    data_emissao timestamp(0) without time zone,
    data_faturamento timestamp(0) without time zone
);
CREATE INDEX ix_pedido_cliente ON quila_ven.pedido (codigo_cliente);

CREATE TABLE quila_mat.nota_saida (
    sequencial_nota_saida bigint PRIMARY KEY,
    codigo_empresa bigint REFERENCES quila_fis.empresa,
    nota_saida bigint NOT NULL,
    serie varchar(5),
    especie varchar(10),
    sequencial_pedido bigint REFERENCES quila_ven.pedido,
    codigo_cliente bigint REFERENCES quila_fin.cliente,
    data_emissao timestamp(0) without time zone,
    data_cancelamento timestamp(0) without time zone,
    id_nota_fiscal bigint REFERENCES quila_nfe.nota_fiscal
);
CREATE INDEX ix_nota_saida_pedido ON quila_mat.nota_saida (sequencial_pedido);

-- quila_pcp: product families
CREATE TABLE quila_pcp.familia (
    codigo_familia bigint PRIMARY KEY,
    descricao varchar(60) NOT NULL
);

-- tipo_classificacao: 'CCO' bone-in, 'CSO' boneless, 'MIU' offal.
CREATE TABLE quila_ven.produto (
    sequencial_produto bigint PRIMARY KEY,
    codigo_produto bigint NOT NULL UNIQUE,
    descricao varchar(100) NOT NULL,
    codigo_material bigint NOT NULL REFERENCES quila_mat.material,
    codigo_familia bigint REFERENCES quila_pcp.familia,
    tipo_classificacao varchar(3),
    ativo smallint NOT NULL DEFAULT 1
);

-- quila_pec: destinations (markets) and cattle origin
CREATE TABLE quila_pec.destino_abate (
    id_destino_abate bigint PRIMARY KEY,
    sigla varchar(10) NOT NULL,
    descricao varchar(60) NOT NULL,
    tipo_destino varchar(1) NOT NULL DEFAULT 'D',
    ativo smallint NOT NULL DEFAULT 1
);

CREATE TABLE quila_pec.propriedade_rural (
    id_propriedade_rural bigint PRIMARY KEY,
    nome varchar(100) NOT NULL,
    produtor varchar(100),
    cidade varchar(60),
    uf varchar(2)
);

CREATE TABLE quila_pec.ordem_compra_gado (
    id_ordem_compra_gado bigint PRIMARY KEY,
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    id_propriedade_rural bigint REFERENCES quila_pec.propriedade_rural,
    data timestamp(0) without time zone
);

CREATE TABLE quila_pec.lote_abate (
    id_lote_abate bigint PRIMARY KEY,
    codigo_empresa bigint REFERENCES quila_fis.empresa,
    data timestamp(0) without time zone NOT NULL,
    sequencia bigint NOT NULL,
    id_ordem_compra_gado bigint REFERENCES quila_pec.ordem_compra_gado,
    id_destino_abate bigint REFERENCES quila_pec.destino_abate
);
CREATE INDEX ix_lote_abate_data ON quila_pec.lote_abate (data);
CREATE INDEX ix_lote_abate_ordem ON quila_pec.lote_abate (id_ordem_compra_gado);

CREATE TABLE quila_pec.registro_abate (
    id_registro_abate bigint PRIMARY KEY,
    id_lote_abate bigint NOT NULL REFERENCES quila_pec.lote_abate,
    sequencia bigint,
    procedencia_final bigint REFERENCES quila_pec.destino_abate,
    procedencia_final_b bigint REFERENCES quila_pec.destino_abate
);
CREATE INDEX ix_registro_abate_lote ON quila_pec.registro_abate (id_lote_abate);

CREATE TABLE quila_pec.carcaca_pesagem (
    id_carcaca_pesagem bigint PRIMARY KEY,
    id_lote_abate bigint NOT NULL REFERENCES quila_pec.lote_abate,
    peso numeric(12, 3),
    data timestamp(0) without time zone
);
CREATE INDEX ix_carcaca_pesagem_lote ON quila_pec.carcaca_pesagem (id_lote_abate);

CREATE TABLE quila_pec.motivo_desclassificacao (
    sigla varchar(5) PRIMARY KEY,
    descricao varchar(60) NOT NULL
);

-- quila_ven: sales orders (export orders), receptions, returns, requisitions, parameters
CREATE TABLE quila_ven.ordem_venda (
    id_ordem_venda bigint PRIMARY KEY,
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    descricao varchar(100) NOT NULL,
    pais_destino bigint NOT NULL REFERENCES quila_fis.pais,
    id_destino_abate bigint REFERENCES quila_pec.destino_abate,
    data_criacao timestamp(0) without time zone
);
CREATE INDEX ix_ordem_venda_empresa ON quila_ven.ordem_venda (codigo_empresa);

CREATE TABLE quila_ven.parametros (
    codigo_empresa bigint PRIMARY KEY REFERENCES quila_fis.empresa,
    ativa_bloqueio_devolucao smallint
);

CREATE TABLE quila_ven.recepcao_produto (
    id_recepcao_produto bigint PRIMARY KEY,
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    data_recepcao timestamp(0) without time zone,
    numero_nota_entrada bigint,
    serie varchar(5),
    id_entidade bigint REFERENCES quila_ven.entidade,
    sequencial_nota_saida bigint REFERENCES quila_mat.nota_saida
);
CREATE INDEX ix_recepcao_produto_empresa ON quila_ven.recepcao_produto (codigo_empresa);

-- Origin documents of received goods, traced per reception.
CREATE TABLE quila_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado bigint PRIMARY KEY,
    id_recepcao_produto bigint NOT NULL REFERENCES quila_ven.recepcao_produto,
    documento varchar(50),
    sif varchar(10),
    lote varchar(50)
);
CREATE INDEX ix_recepcao_item_rastreado_rec ON quila_pcp.recepcao_item_rastreado (id_recepcao_produto);

CREATE TABLE quila_ven.item_recepcao_produto (
    id_item_recepcao_produto bigint PRIMARY KEY,
    id_recepcao_produto bigint NOT NULL REFERENCES quila_ven.recepcao_produto,
    sequencial_produto bigint REFERENCES quila_ven.produto,
    quantidade numeric(12, 3),
    peso numeric(12, 3),
    id_recepcao_item_rastreado bigint REFERENCES quila_pcp.recepcao_item_rastreado
);
CREATE INDEX ix_item_recepcao_produto_rec ON quila_ven.item_recepcao_produto (id_recepcao_produto);

-- operacao: 'I' whole return, anything else partial.
CREATE TABLE quila_ven.boletim_ocorrencia_dev (
    id_boletim_ocorrencia_dev bigint PRIMARY KEY,
    codigo_empresa bigint REFERENCES quila_fis.empresa,
    data timestamp(0) without time zone,
    sequencial_pedido bigint REFERENCES quila_ven.pedido,
    codigo_cliente bigint NOT NULL REFERENCES quila_fin.cliente,
    operacao varchar(1),
    gera_recepcao_fisica smallint NOT NULL DEFAULT 0,
    sequencial_nota_entrada bigint REFERENCES quila_mat.nota_entrada,
    sequencial_nota_saida bigint REFERENCES quila_mat.nota_saida,
    id_armazem_exportacao bigint,
    id_remessa_armazenagem bigint
);
CREATE INDEX ix_boletim_ocorrencia_dev_pedido ON quila_ven.boletim_ocorrencia_dev (sequencial_pedido);
CREATE INDEX ix_boletim_ocorrencia_dev_cliente ON quila_ven.boletim_ocorrencia_dev (codigo_cliente);

CREATE TABLE quila_ven.boletim_ocorrencia_dev_item (
    id_boletim_ocorrencia_dev_item bigint PRIMARY KEY,
    id_boletim_ocorrencia_dev bigint NOT NULL REFERENCES quila_ven.boletim_ocorrencia_dev,
    sequencial_produto bigint REFERENCES quila_ven.produto,
    quantidade numeric(12, 3),
    peso numeric(12, 3)
);
CREATE INDEX ix_boletim_ocorrencia_dev_item_bo ON quila_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev);

CREATE TABLE quila_ven.lote_devolucao (
    id_lote_devolucao bigint PRIMARY KEY,
    id_boletim_ocorrencia_dev bigint NOT NULL REFERENCES quila_ven.boletim_ocorrencia_dev,
    codigo_almoxarifado bigint REFERENCES quila_mat.almoxarifado,
    data timestamp(0) without time zone
);
CREATE INDEX ix_lote_devolucao_bo ON quila_ven.lote_devolucao (id_boletim_ocorrencia_dev);

CREATE TABLE quila_ven.item_lote_devolucao (
    id_item_lote_devolucao bigint PRIMARY KEY,
    id_lote_devolucao bigint NOT NULL REFERENCES quila_ven.lote_devolucao,
    id_boletim_ocorrencia_dev_item bigint REFERENCES quila_ven.boletim_ocorrencia_dev_item,
    peso numeric(12, 3)
);
CREATE INDEX ix_item_lote_devolucao_lote ON quila_ven.item_lote_devolucao (id_lote_devolucao);

CREATE TABLE quila_ven.item_pedido (
    id_item_pedido bigint PRIMARY KEY,
    sequencial_pedido bigint NOT NULL REFERENCES quila_ven.pedido,
    sequencial_produto bigint REFERENCES quila_ven.produto,
    quantidade numeric(12, 3),
    peso numeric(12, 3)
);
CREATE INDEX ix_item_pedido_pedido ON quila_ven.item_pedido (sequencial_pedido);

CREATE TABLE quila_ven.item_pedido_lote (
    id_item_pedido_lote bigint PRIMARY KEY,
    id_item_pedido bigint NOT NULL REFERENCES quila_ven.item_pedido,
    peso numeric(12, 3),
    data_movimentacao timestamp(0) without time zone,
    usuario_criacao varchar(128)
);
CREATE INDEX ix_item_pedido_lote_item ON quila_ven.item_pedido_lote (id_item_pedido);

CREATE TABLE quila_ven.requisicao_produto (
    id_requisicao_produto bigint PRIMARY KEY,
    codigo_empresa bigint REFERENCES quila_fis.empresa,
    codigo_almoxarifado bigint REFERENCES quila_mat.almoxarifado,
    data_movimento timestamp(0) without time zone
);

CREATE TABLE quila_ven.requisicao_produto_item (
    id_requisicao_produto_item bigint PRIMARY KEY,
    id_requisicao_produto bigint NOT NULL REFERENCES quila_ven.requisicao_produto,
    usuario varchar(128)
);
CREATE INDEX ix_requisicao_produto_item_req ON quila_ven.requisicao_produto_item (id_requisicao_produto);

-- quila_pcp: production lines, production orders, pallets, lot and barcode parameters
CREATE TABLE quila_pcp.linha_producao (
    id_linha_producao bigint PRIMARY KEY,
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    descricao varchar(60) NOT NULL,
    sif varchar(10),
    ativa smallint NOT NULL DEFAULT 1
);
CREATE INDEX ix_linha_producao_empresa ON quila_pcp.linha_producao (codigo_empresa);

CREATE TABLE quila_pcp.tabela_pcp (
    id_tabela_pcp bigint PRIMARY KEY,
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    descricao varchar(100) NOT NULL,
    data_programacao timestamp(0) without time zone,
    id_linha_producao bigint REFERENCES quila_pcp.linha_producao,
    codigo_familia bigint REFERENCES quila_pcp.familia
);
CREATE INDEX ix_tabela_pcp_empresa ON quila_pcp.tabela_pcp (codigo_empresa, data_programacao);
CREATE INDEX ix_tabela_pcp_linha ON quila_pcp.tabela_pcp (id_linha_producao);

-- One item per product of a production order; rastreabilidade is the traceability code typed
-- for it, when the plant does not derive one.
CREATE TABLE quila_pcp.item_tabela_pcp (
    id_item_tabela_pcp bigint PRIMARY KEY,
    id_tabela_pcp bigint NOT NULL REFERENCES quila_pcp.tabela_pcp,
    sequencial_produto bigint NOT NULL REFERENCES quila_ven.produto,
    rastreabilidade varchar(50),
    data_etiqueta timestamp(0) without time zone,
    CONSTRAINT uk_item_tabela_pcp UNIQUE (id_tabela_pcp, sequencial_produto)
);

CREATE TABLE quila_pcp.ordem_producao (
    id_ordem_producao bigint PRIMARY KEY,
    id_tabela_pcp bigint NOT NULL REFERENCES quila_pcp.tabela_pcp,
    descricao varchar(100),
    data timestamp(0) without time zone
);
CREATE INDEX ix_ordem_producao_tabela ON quila_pcp.ordem_producao (id_tabela_pcp);

-- situacao: 'I' incomplete, 'E' closed, 'C' complete.
CREATE TABLE quila_pcp.pallet (
    id_pallet bigint PRIMARY KEY,
    codigo_almoxarifado bigint REFERENCES quila_mat.almoxarifado,
    data_abertura timestamp(0) without time zone NOT NULL,
    situacao varchar(1) NOT NULL DEFAULT 'I'
);
CREATE INDEX ix_pallet_abertura ON quila_pcp.pallet (data_abertura);

CREATE TABLE quila_pcp.parametro_lote (
    id_parametro_lote bigint PRIMARY KEY,
    numero_lote varchar(20) NOT NULL,
    descricao varchar(60)
);

CREATE TABLE quila_pcp.motivo_estorno_producao (
    id_motivo_estorno bigint PRIMARY KEY,
    descricao varchar(60) NOT NULL
);

-- A barcode layout applies to codes of length campo_chave; its items locate each datum.
CREATE TABLE quila_pcp.parametro_codigo_barras (
    id_parametro_codigo_barras bigint PRIMARY KEY,
    descricao varchar(60),
    campo_chave bigint NOT NULL
);
CREATE INDEX ix_parametro_codigo_barras_chave ON quila_pcp.parametro_codigo_barras (campo_chave);

CREATE TABLE quila_pcp.item_parametro_codigo_barras (
    id_item_parametro_codigo_barras bigint PRIMARY KEY,
    id_parametro_codigo_barras bigint NOT NULL REFERENCES quila_pcp.parametro_codigo_barras,
    coluna_relacionada varchar(30) NOT NULL,
    posicao integer NOT NULL,
    qtd_digitos integer NOT NULL
);
CREATE INDEX ix_item_parametro_codigo_barras ON quila_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras);

CREATE TABLE quila_pcp.parametro_numero_etiqueta (
    codigo_empresa bigint PRIMARY KEY REFERENCES quila_fis.empresa,
    imprime_empresa smallint NOT NULL DEFAULT 0
);

-- Inventories
CREATE TABLE quila_pcp.inventario (
    id_inventario bigint PRIMARY KEY,
    codigo_almoxarifado bigint NOT NULL REFERENCES quila_mat.almoxarifado,
    data_inicio_contagem timestamp(0) without time zone,
    data_fim_contagem timestamp(0) without time zone
);

CREATE TABLE quila_pcp.inventario_produto (
    id_inventario_produto bigint PRIMARY KEY,
    id_inventario bigint NOT NULL REFERENCES quila_pcp.inventario,
    sequencial_produto bigint REFERENCES quila_ven.produto
);
CREATE INDEX ix_inventario_produto_inv ON quila_pcp.inventario_produto (id_inventario);

-- Reclassification of labels into another product
CREATE TABLE quila_pcp.transformacao_produto (
    id_transformacao_produto bigint PRIMARY KEY,
    data timestamp(0) without time zone NOT NULL,
    data_fechamento timestamp(0) without time zone,
    produto_origem bigint REFERENCES quila_ven.produto,
    almoxarifado_destino bigint REFERENCES quila_mat.almoxarifado
);
